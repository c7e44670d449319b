#!/usr/bin/env bash
# Checks that a file has the form of an Octave build of a plug-in, with the
# platform's own tools (readelf):
# - an x86-64 shared object exporting mexFunction alone, under version MEX
#   (the host adapter's operations stay inside the file);
# - needing nothing but the math and C libraries: Octave's mex operations are
#   found in the running Octave, and there is no C++ runtime or libgcc_s;
# - none of the 32-bit operations left for the host to provide;
# - no RPATH or RUNPATH, no initialisers or exit handlers.
# Prints every violation and exits 1 if there is any.
set -u
file=$1
fail=0
problem() { echo "$file: $*"; fail=1; }

header=$(readelf -h -W "$file") || { echo "$file: not an ELF file"; exit 1; }
grep -q 'Type:[[:space:]]*DYN' <<<"$header" || problem "not a shared object"
grep -q 'Machine:[[:space:]]*Advanced Micro Devices X86-64' <<<"$header" || problem "not x86-64"

symbols=$(readelf --dyn-syms -W "$file")
# Defined dynamic symbols, global or weak, leaving out the absolute symbol
# the linker adds for the version node itself.
exported=$(awk '$1 ~ /^[0-9]+:$/ && $5 != "LOCAL" && $7 != "UND" && $8 != "" &&
                !($7 == "ABS" && $8 == "MEX") {print $8}' <<<"$symbols" | sort -u)
[ "$exported" = "mexFunction@@MEX" ] ||
  problem "exports [$(echo $exported | cut -c 1-200)], not mexFunction@@MEX alone"
imported_700=$(awk '$7 == "UND" && $8 ~ /_700/ {print $8}' <<<"$symbols")
[ -z "$imported_700" ] && [ -n "$symbols" ] ||
  problem "leaves [$(echo $imported_700)] to the host"

dynamic=$(readelf -d -W "$file")
for library in $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic"); do
  case $library in
    libm.so.6|libc.so.6) ;;
    *) problem "needs $library" ;;
  esac
done
grep -q -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" && problem "carries an RPATH or RUNPATH"
grep -q -E '\((INIT|FINI|INIT_ARRAY|FINI_ARRAY|PREINIT_ARRAY)\)' <<<"$dynamic" &&
  problem "has initialisers or exit handlers"

[ $fail = 0 ] && echo "$file: Octave plug-in form is correct"
exit $fail
