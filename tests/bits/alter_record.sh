#!/usr/bin/env bash
# alter_record.sh <record> <copy>
#
# Copies a record of architecture_bits with the last bit of one result
# flipped: the fourth result (the limited Tamberin's R) of the first T line.
set -euo pipefail
awk '!done && $1 == "T" {
       v = $8
       last = substr(v, 16, 1)
       digits = "0123456789abcdef"
       flipped = substr(digits, xor_one(index(digits, last) - 1) + 1, 1)
       $8 = substr(v, 1, 15) flipped
       done = 1
     }
     { print }
     function xor_one(d) { return d % 2 == 0 ? d + 1 : d - 1 }' "$1" > "$2"
cmp -s "$1" "$2" && { echo "alter_record.sh: nothing changed in $1" >&2; exit 1; }
exit 0
