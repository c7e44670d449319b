#!/usr/bin/env bash
# Regenerates the powers' tables and constants, and the kernels' table of
# 8-bit components, into a temporary folder and fails on any difference from
# the files in powers/ and kernels/:
#   check_generated_tables.sh REPOSITORY
# Needs Debian's /usr/bin/python3 with python3-mpmath (scripts/install-deps.sh).
set -euo pipefail
repository=$1
python=/usr/bin/python3
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT

"$python" "$repository/tools/gen_pow_tables.py" "$generated"
"$python" "$repository/tools/gen_fast_pow_tables.py" "$generated" 2>/dev/null
"$python" "$repository/tools/gen_eight_bit_table.py" "$generated"

status=0
for file in powers/pow_tables.h powers/pow_tables.cpp powers/fast_pow_tables.h \
            powers/fast_pow_tables.cpp kernels/eight_bit_table.cpp; do
  name=$(basename "$file")
  if [ ! -f "$generated/$name" ]; then
    echo "the generators did not write $name"
    status=1
  elif ! cmp -s "$repository/$file" "$generated/$name"; then
    echo "$file differs from what the generator writes:"
    diff -u "$repository/$file" "$generated/$name" | head -n 40 || true
    status=1
  fi
done
exit $status
