#!/usr/bin/env bash
# check_unfused_steps.sh <objdump> <file>
#
# The fast kernels may use fused multiply-add only inside the powers: fails
# if any function of the fast kernels (fast_kernels::..., the conversion
# steps and pixel loops of every path) in the file holds a fused
# multiply-add instruction, or if no function of the powers
# (fixed_powers::...) holds one, which would mean that this check does not
# see them (or that the vector paths, or on 64-bit Arm the scalar path's
# fused exact products, are missing). Reads any file the given objdump reads
# (GNU objdump or llvm-objdump), of x86-64 or 64-bit Arm
# (fused_mnemonics.sh).
set -u
. "$(dirname "$0")/fused_mnemonics.sh"
objdump=$1
file=$2
if "$objdump" --version | grep -q LLVM; then
  listing=$("$objdump" -d --demangle --no-show-raw-insn "$file")
else
  listing=$("$objdump" -d -C --no-show-raw-insn "$file")
fi || { echo "$file: cannot disassemble"; exit 1; }
report=$(awk -v fused="[ \t]$FUSED_MNEMONICS[ \t]" '
  /^[0-9a-f]+ <.*>:$/ { name = $0; next }
  $0 ~ fused {
    if (index(name, "fast_kernels::") && !index(name, "fixed_powers::")) bad[name]++
    if (index(name, "fixed_powers::")) powers++
  }
  END {
    for (n in bad) print "fused in a kernel function: " bad[n] " in " n
    print "fused instructions in the powers: " powers + 0
  }' <<<"$listing")
echo "$report"
grep -q '^fused in a kernel function' <<<"$report" && exit 1
grep -q '^fused instructions in the powers: 0$' <<<"$report" && exit 1
exit 0
