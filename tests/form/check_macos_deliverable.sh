#!/usr/bin/env bash
# check_macos_deliverable.sh <llvm-objdump> <llvm-nm> <file>
#
# Checks that a file has the form of a macOS plug-in deliverable, with LLVM's
# Mach-O tools:
# - an x86-64 Mach-O bundle (MH_BUNDLE);
# - exporting _mexFunction alone;
# - using the host's @rpath/libmx.dylib, @rpath/libmex.dylib and
#   @rpath/libmat.dylib (needed although nothing of it is called) and
#   /usr/lib/libSystem.B.dylib, and no other library (no libc++);
# - every undefined symbol bound to one of those libraries;
# - no initialisers or exit handlers.
# Prints every violation and exits 1 if there is any.
set -u
objdump=$1
nm=$2
file=$3
fail=0
problem() { echo "$file: $*"; fail=1; }

header=$("$objdump" --macho --private-header "$file") || { echo "$file: not a Mach-O file"; exit 1; }
grep -q -E '^[[:space:]]*MH_MAGIC_64[[:space:]]+X86_64[[:space:]].*[[:space:]]BUNDLE[[:space:]]' \
  <<<"$header" || problem "not an x86-64 Mach-O bundle"

exported=$("$nm" -g --defined-only "$file" | awk '{print $NF}' | sort -u | tr '\n' ' ')
[ "$exported" = "_mexFunction " ] || problem "exports [$exported], not _mexFunction alone"

used=$("$objdump" --macho --dylibs-used "$file" | sed -n 's/^[[:space:]]*\([^ ]*\) (compatibility.*/\1/p' |
  sort | tr '\n' ' ')
[ "$used" = "/usr/lib/libSystem.B.dylib @rpath/libmat.dylib @rpath/libmex.dylib @rpath/libmx.dylib " ] ||
  problem "uses [$used], not the host libraries and libSystem alone"

# With two-level namespaces each undefined symbol names its library.
while read -r line; do
  case $line in
    *"(from libmx)" | *"(from libmex)" | *"(from libmat)" | *"(from libSystem)") ;;
    *) problem "undefined symbol not from the host libraries or libSystem: $line" ;;
  esac
done < <("$nm" -m -u "$file")

"$objdump" --macho --section-headers "$file" | grep -q -E '__mod_(init|term)_func|__init_offsets' &&
  problem "has initialisers or exit handlers"

[ $fail = 0 ] && echo "$file: deliverable form is correct"
exit $fail
