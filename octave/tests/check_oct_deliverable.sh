#!/usr/bin/env bash
# check_oct_deliverable.sh <file>
#
# Checks that a file has the form of an Octave-native plug-in (an .oct file)
# with the platform's own tools (readelf):
# - an x86-64 shared object exporting only what Octave's loader looks up in
#   it, G<name> for the file <name>.oct (the function that installs the
#   plug-in), so the gateway's host operations stay inside the file;
# - needing nothing but the C++ runtime, libgcc_s, the math and C libraries
#   and Octave's own libraries, all of which a running Octave has loaded;
# - no RPATH or RUNPATH, no initialisers or exit handlers.
# Prints every violation and exits 1 if there is any.
set -u
file=$1
name=$(basename "$file" .oct)
fail=0
problem() { echo "$file: $*"; fail=1; }

header=$(readelf -h -W "$file") || { echo "$file: not an ELF file"; exit 1; }
grep -q 'Type:[[:space:]]*DYN' <<<"$header" || problem "not a shared object"
grep -q 'Machine:[[:space:]]*Advanced Micro Devices X86-64' <<<"$header" || problem "not x86-64"

symbols=$(readelf --dyn-syms -W "$file")
# Defined dynamic symbols, global or weak.
exported=$(awk '$1 ~ /^[0-9]+:$/ && $5 != "LOCAL" && $7 != "UND" && $8 != "" {print $8}' \
             <<<"$symbols" | sort -u)
[ "$exported" = "G$name" ] ||
  problem "exports [$(echo $exported | cut -c 1-200)], not G$name alone"

dynamic=$(readelf -d -W "$file")
for library in $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic"); do
  case $library in
    libstdc++.so.6 | libgcc_s.so.1 | libm.so.6 | libc.so.6 | liboctinterp.so.* | liboctave.so.*) ;;
    *) problem "needs $library" ;;
  esac
done
grep -q -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" && problem "carries an RPATH or RUNPATH"
grep -q -E '\((INIT|FINI|INIT_ARRAY|FINI_ARRAY|PREINIT_ARRAY)\)' <<<"$dynamic" &&
  problem "has initialisers or exit handlers"

[ $fail = 0 ] && echo "$file: Octave-native plug-in form is correct"
exit $fail
