#!/usr/bin/env bash
# check_linux_deliverable.sh <x86_64|arm64> <file>
#
# Checks that a file has the form of a Linux plug-in deliverable, with the
# platform's own tools (readelf):
# - a shared object for the architecture given (x86-64, or 64-bit Arm for
#   the Arm build that the tests run under qemu), exporting mexFunction
#   alone, under version MEX;
# - needing the host's libmx.so, libmex.so, libmat.so and the math and C
#   libraries, and nothing else (no C++ runtime, no libgcc_s);
# - no RPATH or RUNPATH;
# - no glibc symbol version newer than GLIBC_2.17;
# - no initialisers or exit handlers.
# Prints every violation and exits 1 if there is any.
set -u
arch=$1
file=$2
fail=0
problem() { echo "$file: $*"; fail=1; }

case $arch in
  x86_64) machine='Advanced Micro Devices X86-64' ;;
  arm64) machine='AArch64' ;;
  *) echo "unknown architecture $arch"; exit 1 ;;
esac
header=$(readelf -h -W "$file") || { echo "$file: not an ELF file"; exit 1; }
grep -q 'Type:[[:space:]]*DYN' <<<"$header" || problem "not a shared object"
grep -q "Machine:[[:space:]]*$machine\$" <<<"$header" || problem "not $arch"

# Defined dynamic symbols (section index not UND), global or weak, leaving
# out the absolute symbol the linker adds for the version node itself.
exported=$(readelf --dyn-syms -W "$file" |
  awk '$1 ~ /^[0-9]+:$/ && $5 != "LOCAL" && $7 != "UND" && $8 != "" &&
       !($7 == "ABS" && $8 == "MEX") {print $8}' | sort -u)
[ "$exported" = "mexFunction@@MEX" ] || problem "exports [$(echo $exported)], not mexFunction@@MEX alone"

dynamic=$(readelf -d -W "$file")
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | sort | tr '\n' ' ')
[ "$needed" = "libc.so.6 libm.so.6 libmat.so libmex.so libmx.so " ] ||
  problem "needs [$needed], not the host libraries with libm and libc alone"
grep -q -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" && problem "carries an RPATH or RUNPATH"
grep -q -E '\((INIT|FINI|INIT_ARRAY|FINI_ARRAY|PREINIT_ARRAY)\)' <<<"$dynamic" &&
  problem "has initialisers or exit handlers"
readelf -S -W "$file" | grep -q -E '\.(init_array|fini_array|preinit_array|ctors|dtors)\b' &&
  problem "has initialiser or exit-handler sections"

newest=$(readelf -V -W "$file" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
if [ -n "$newest" ] && [ "$(printf '%s\n2.17\n' "$newest" | sort -V | tail -n 1)" != "2.17" ]; then
  problem "needs GLIBC_$newest, newer than GLIBC_2.17"
fi

[ $fail = 0 ] && echo "$file: deliverable form is correct"
exit $fail
