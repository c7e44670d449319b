#!/usr/bin/env bash
# Regenerates the powers' tables and constants into a temporary folder and
# fails on any difference from the files in powers/:
#   check_generated_tables.sh REPOSITORY
# Needs Debian's /usr/bin/python3 with python3-mpmath (scripts/install-deps.sh).
set -euo pipefail
repository=$1
python=/usr/bin/python3
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT

"$python" "$repository/tools/gen_pow_tables.py" "$generated"
"$python" "$repository/tools/gen_fast_pow_tables.py" "$generated" 2>/dev/null

status=0
for file in pow_tables.h pow_tables.cpp fast_pow_tables.h fast_pow_tables.cpp; do
  if [ ! -f "$generated/$file" ]; then
    echo "the generators did not write $file"
    status=1
  elif ! cmp -s "$repository/powers/$file" "$generated/$file"; then
    echo "powers/$file differs from what the generator writes:"
    diff -u "$repository/powers/$file" "$generated/$file" | head -n 40 || true
    status=1
  fi
done
exit $status
