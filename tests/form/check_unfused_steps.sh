#!/usr/bin/env bash
# check_unfused_steps.sh <objdump> <llvm-symbolizer> <file> [<dsymutil>]
#
# The fast kernels may use fused multiply-add only inside the powers, which
# they take inline: fails if any fused multiply-add instruction of the file
# (fused_mnemonics.sh) comes from source outside powers/, or if none comes
# from powers/, which would mean that this check does not see them (or that
# the vector paths, or on 64-bit Arm the scalar path's fused exact products,
# are missing).
#
# Where an instruction comes from is the file's line tables, with their
# chains of inlined functions (the build compiles with -g1 or
# -gline-tables-only): an instruction of a power has a frame in powers/ in
# its chain, wherever the power was inlined; a product and a sum of the
# conversion steps that a compiler fused would have none (only frames in
# kernels/ and lanes/). An instruction with no line table is outside the
# powers. A Mach-O bundle keeps its line tables in the object files it was
# linked from: dsymutil gathers them first.
#
# Reads any file the given objdump reads (GNU objdump or llvm-objdump), of
# x86-64 or 64-bit Arm.
set -u
. "$(dirname "$0")/fused_mnemonics.sh"
objdump=$1
symbolizer=$2
file=$3
dsymutil=${4:-}

debug_file=$file
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$dsymutil" ]; then
  "$dsymutil" -o "$work/debug.dSYM" "$file" >"$work/dsymutil.log" 2>&1 ||
    { cat "$work/dsymutil.log"; echo "$file: dsymutil failed"; exit 1; }
  debug_file=$(ls "$work"/debug.dSYM/Contents/Resources/DWARF/* 2>/dev/null | head -n 1)
  [ -n "$debug_file" ] || { echo "$file: dsymutil wrote no DWARF file"; exit 1; }
fi

"$objdump" -d --no-show-raw-insn "$file" >"$work/listing" 2>&1 ||
  { echo "$file: cannot disassemble"; exit 1; }
# The fused instructions: their addresses (the first field, "1a2b:").
grep -E "^[[:space:]]*[0-9a-f]+:.*[[:space:]]$FUSED_MNEMONICS[[:space:]]" \
  "$work/listing" | awk '{ sub(":", "", $1); print "0x" $1 }' >"$work/addresses"

# One block per address, blank-line separated: each frame of the inline
# chain as a function line and a file:line:column line, innermost first.
"$symbolizer" --obj="$debug_file" --inlines <"$work/addresses" >"$work/frames" 2>&1 ||
  { echo "$file: $symbolizer failed"; exit 1; }

awk -v count="$(wc -l <"$work/addresses")" '
  BEGIN { RS = ""; FS = "\n" }
  {
    block = NR
    in_powers = 0
    for (i = 2; i <= NF; i += 2) if ($i ~ /(^|\/)powers\/[^\/]*:[0-9]+/) in_powers = 1
    if (in_powers) { powers++; next }
    outside++
    if (outside <= 20) {
      print "fused outside the powers: " $2 " in " $(NF - 1)
    }
  }
  END {
    if (NR != count) print "symbolized " NR " of " count " fused instructions"
    print "fused instructions from the powers: " powers + 0 ", outside them: " outside + 0
    exit (NR != count || outside > 0 || powers == 0) ? 1 : 0
  }' "$work/frames"
