#!/usr/bin/env bash
# check_same_machine_code.sh <objdump> <file> <reference>
#
# Passes when the two files hold the same machine code (their disassembly,
# addresses and instructions, without the file names). Where a build cannot
# run, this shows which variant of a source it is: the file against a
# reference built from the same source with the variant chosen explicitly.
set -u
objdump=$1
file=$2
reference=$3
code() { "$objdump" -d "$1" | grep -v 'file format'; }

a=$(code "$file") || exit 1
b=$(code "$reference") || exit 1
if ! grep -q -E '^[[:space:]]*[0-9a-f]+:[[:space:]]' <<<"$a"; then
  echo "$file: no machine code"
  exit 1
fi
if [ "$a" != "$b" ]; then
  echo "$file: machine code differs from $reference"
  diff <(echo "$a") <(echo "$b") | head -n 20
  exit 1
fi
echo "$file: same machine code as $reference"
