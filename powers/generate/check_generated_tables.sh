#!/usr/bin/env bash
# Runs a table generator into a temporary folder and fails on any difference
# between what it writes and the committed files:
#   check_generated_tables.sh REPOSITORY GENERATOR FILE...
# with GENERATOR and each FILE given by their paths in the repository (the
# generator writes each file under its own name). Needs Debian's
# /usr/bin/python3 with python3-mpmath (scripts/install-deps.sh).
set -euo pipefail
repository=$1
generator=$2
shift 2
python=/usr/bin/python3
generated=$(mktemp -d)
trap 'rm -rf "$generated"' EXIT

# The generators report their error analysis on stderr; only a failure matters here.
# They import tablegen.py from their folder: -B leaves no bytecode in the sources.
"$python" -B "$repository/$generator" "$generated" 2>"$generated/stderr" ||
  { cat "$generated/stderr"; exit 1; }

status=0
for file in "$@"; do
  name=$(basename "$file")
  if [ ! -f "$generated/$name" ]; then
    echo "$generator did not write $name"
    status=1
  elif ! cmp -s "$repository/$file" "$generated/$name"; then
    echo "$file differs from what $generator writes:"
    diff -u "$repository/$file" "$generated/$name" | head -n 40 || true
    status=1
  fi
done
[ $status = 0 ] && echo "$*: as $generator writes them"
exit $status
