#!/usr/bin/env bash
# check_no_x87.sh <objdump> <file>
#
# Fails if the machine code in the file uses the x87 unit (any fld, fst,
# fild, fistp, fadd, fmul, fxch, fldcw, fnstcw, ... instruction): the
# plug-ins' arithmetic is SSE double throughout, governed by MXCSR, which
# the gateway sets for every call. x87 code would follow the host's x87
# control word instead (and long double rounding). Reads any file the given
# objdump reads (GNU objdump or llvm-objdump).
#
# Mach-O files keep jump tables inside their code, listed in their
# data-in-code table; bytes there are not instructions and are skipped.
set -u
objdump=$1
file=$2
listing=$("$objdump" -d --no-show-raw-insn "$file") || { echo "$file: cannot disassemble"; exit 1; }
instructions=$(grep -c -E '^[[:space:]]*[0-9a-f]+:[[:space:]]' <<<"$listing")
if [ "$instructions" -eq 0 ]; then
  echo "$file: no instructions disassembled"
  exit 1
fi

# Instruction lines: an address, a colon, the mnemonic. No SSE or AVX
# mnemonic starts with f; every x87 one does (fwait too), and so do
# fxsave/fxrstor and femms, which have no place here either.
candidates=$(grep -E '^[[:space:]]*[0-9a-f]+:[[:space:]]+(rex[.a-z]* +)?f[a-z0-9]*([[:space:]]|$)' <<<"$listing")

# Data in code, as "start end" address pairs: file offset plus the __TEXT
# segment's vmaddr minus its fileoff.
ranges=()
if [ -n "$candidates" ] && "$objdump" --version 2>/dev/null | grep -q LLVM &&
   headers=$("$objdump" --macho --private-headers "$file" 2>/dev/null); then
  read -r vmaddr fileoff < <(awk '/segname __TEXT$/ {t = 1}
                                  t && $1 == "vmaddr" {v = $2}
                                  t && $1 == "fileoff" {print v, $2; exit}' <<<"$headers")
  delta=$(( ${vmaddr:-0} - ${fileoff:-0} ))
  while read -r offset length _; do
    start=$(( offset + delta ))
    ranges+=("$start $(( start + length ))")
  done < <("$objdump" --macho --data-in-code "$file" | grep -E '^0x')
fi

x87=""
while IFS= read -r line; do
  [ -n "$line" ] || continue
  address=$(( 16#$(sed -E 's/^[[:space:]]*([0-9a-f]+):.*/\1/' <<<"$line") ))
  in_data=0
  for range in "${ranges[@]}"; do
    read -r lo hi <<<"$range"
    if [ "$address" -ge "$lo" ] && [ "$address" -lt "$hi" ]; then in_data=1; fi
  done
  [ $in_data = 1 ] || x87+="$line"$'\n'
done <<<"$candidates"

if [ -n "$x87" ]; then
  echo "$file: x87 instructions:"
  head -n 20 <<<"${x87%$'\n'}"
  exit 1
fi
echo "$file: no x87 instruction in $instructions instructions"
