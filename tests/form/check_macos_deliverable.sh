#!/usr/bin/env bash
# check_macos_deliverable.sh <llvm-objdump> <llvm-nm> <python3> <x86_64|arm64> <file>
#
# Checks that a file has the form of a macOS plug-in deliverable, with LLVM's
# Mach-O tools:
# - a Mach-O bundle (MH_BUNDLE) for the architecture given;
# - exporting _mexFunction alone;
# - using the host's @rpath/libmx.dylib, @rpath/libmex.dylib and
#   @rpath/libmat.dylib (needed although nothing of it is called) and
#   /usr/lib/libSystem.B.dylib, and no other library (no libc++);
# - every undefined symbol bound to one of those libraries;
# - no initialisers or exit handlers;
# - an LC_UUID load command with a UUID that is not zero (the loader of
#   recent macOS releases refuses an image without one);
# - for arm64, a valid ad-hoc code signature (check_macos_code_signature.py,
#   which recomputes its hashes): arm64 macOS kills a process that loads an
#   unsigned image.
# Prints every violation and exits 1 if there is any.
set -u
objdump=$1
nm=$2
python=$3
arch=$4
file=$5
fail=0
problem() { echo "$file: $*"; fail=1; }

case $arch in
  x86_64) cpu=X86_64 ;;
  arm64) cpu=ARM64 ;;
  *) echo "unknown architecture $arch"; exit 1 ;;
esac
header=$("$objdump" --macho --private-header "$file") || { echo "$file: not a Mach-O file"; exit 1; }
grep -q -E "^[[:space:]]*MH_MAGIC_64[[:space:]]+$cpu[[:space:]].*[[:space:]]BUNDLE[[:space:]]" \
  <<<"$header" || problem "not an $arch Mach-O bundle"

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

commands=$("$objdump" --macho --private-headers "$file")
uuid=$(awk '$1 == "cmd" && $2 == "LC_UUID" {u = 1; next} u && $1 == "uuid" {print $2; exit}' \
  <<<"$commands")
if [ -z "$uuid" ]; then
  problem "has no LC_UUID"
elif [ -z "$(tr -d '0-' <<<"$uuid")" ]; then
  problem "has a zero LC_UUID"
fi

if [ "$arch" = arm64 ]; then
  "$python" "$(dirname "$0")/check_macos_code_signature.py" "$file" || fail=1
fi

[ $fail = 0 ] && echo "$file: deliverable form is correct"
exit $fail
