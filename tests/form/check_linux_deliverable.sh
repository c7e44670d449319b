#!/usr/bin/env bash
# Checks that a file has the form of a Linux plug-in deliverable, with the
# platform's own tools (readelf):
# - an x86-64 shared object exporting mexFunction alone, under version MEX;
# - needing the host's libmx.so, libmex.so, libmat.so and the math and C
#   libraries, and nothing else (no C++ runtime, no libgcc_s);
# - no RPATH or RUNPATH;
# - no glibc symbol version newer than GLIBC_2.17;
# - no initialisers or exit handlers.
# Prints every violation and exits 1 if there is any.
set -u
file=$1
fail=0
problem() { echo "$file: $*"; fail=1; }

header=$(readelf -h -W "$file") || { echo "$file: not an ELF file"; exit 1; }
grep -q 'Type:[[:space:]]*DYN' <<<"$header" || problem "not a shared object"
grep -q 'Machine:[[:space:]]*Advanced Micro Devices X86-64' <<<"$header" || problem "not x86-64"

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
