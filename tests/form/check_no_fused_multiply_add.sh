#!/usr/bin/env bash
# check_no_fused_multiply_add.sh <objdump> <file> [<symbol>...]
#
# Fails if the machine code in the file (an object file or a linked
# library, of any platform the given objdump reads: GNU objdump or
# llvm-objdump) holds a fused multiply-add instruction (fused_mnemonics.sh):
# on x86-64 FMA3, AVX-512 and FMA4, on 64-bit Arm the scalar, Advanced SIMD
# and SVE forms. The conversions must round every product and every sum on
# their own. With symbols given, only those functions are disassembled (to
# check chosen kernels of a file that also holds code allowed to fuse);
# without, all of the file's code is.
set -u
. "$(dirname "$0")/fused_mnemonics.sh"
objdump=$1
file=$2
shift 2

if "$objdump" --version | grep -q LLVM; then
  select=()
  for symbol in "$@"; do select+=("--disassemble-symbols=$symbol"); done
  [ $# -gt 0 ] || select=(--disassemble)
else
  select=()
  for symbol in "$@"; do select+=("--disassemble=$symbol"); done
  [ $# -gt 0 ] || select=(--disassemble)
fi

listing=$("$objdump" "${select[@]}" "$file") || { echo "$file: cannot disassemble"; exit 1; }
# Instruction lines: an address, a colon, then the encoding and mnemonic.
instructions=$(grep -c -E '^[[:space:]]*[0-9a-f]+:[[:space:]]' <<<"$listing")
if [ "$instructions" -eq 0 ]; then
  echo "$file: no instructions disassembled${*:+ for $*}"
  exit 1
fi

fused=$(grep -E "[[:space:]]$FUSED_MNEMONICS[[:space:]]" <<<"$listing")
if [ -n "$fused" ]; then
  echo "$file: fused multiply-add instructions:"
  echo "$fused"
  exit 1
fi
echo "$file: no fused multiply-add in $instructions instructions"
