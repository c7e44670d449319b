#!/usr/bin/env bash
# check_error_paths_under_valgrind.sh <valgrind> <octave-cli> <plug-in folder> <this folder>
#
# Runs error_paths_check (every message of both plug-ins, among them the
# range message after a large result was made) in octave-cli under
# valgrind's memcheck, with the plug-ins of the folder on the path. Octave
# itself leaves a few blocks unfreed at exit, so the check looks only at
# valgrind's records that name a file of the plug-in folder: none may be an
# error, and none a block definitely or indirectly lost, which is where a
# call's result that an error path did not free would show. Octave unloads
# the plug-ins before valgrind looks for lost blocks, so valgrind keeps what
# it read of their files (--keep-debuginfo) to name them in its records.
set -u
valgrind=$1
octave=$2
plugins=$(cd "$3" && pwd)
here=$(cd "$4" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$valgrind" --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect --keep-debuginfo=yes \
  --num-callers=40 --log-file="$log" \
  "$octave" --no-gui --norc --no-history --eval \
  "addpath('$plugins'); addpath('$here'); error_paths_check()" ||
  { echo "error_paths_check failed under valgrind"; tail -n 40 "$log"; exit 1; }
# A record is the lines between two of valgrind's empty ones.
ours=$(awk -v folder="$plugins/" '
  /^==[0-9]+== $/ { if (index(record, folder)) printf "%s\n", record; record = ""; next }
  { record = record $0 "\n" }' "$log")
if [ -n "$ours" ]; then
  echo "valgrind's records from the plug-ins of $plugins:"
  echo "$ours"
  exit 1
fi
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "$log" | grep -v 'in loss record' || true
echo "no valgrind error and no lost block from the plug-ins of $plugins"
