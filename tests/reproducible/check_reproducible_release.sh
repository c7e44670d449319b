#!/usr/bin/env bash
# Builds the release (scripts/build-all.sh) twice from scratch, in two git
# checkouts of this working tree's tracked files in two folders of different
# names and depths, and checks that the two dist/ folders are byte for byte
# the same: every deliverable, help file, text, archive and SHA256SUMS. A
# difference means that a build folder, a time or the order of a listing got
# into a file. The second checkout also holds untracked files (under
# kernels/, help/ and demo/), which the release must leave out: were one
# packaged, the two dist/ folders would differ. The two builds also run
# differently: the first with JOBS jobs on the CPUs this script may use, the
# second on one of those CPUs alone (taskset) with another number of jobs,
# so a tool whose output depends on how many threads it runs or a build
# whose order shows in a file makes them differ too.
#
#   tests/reproducible/check_reproducible_release.sh
#
# Only the release builds run (no tests); JOBS sets the first one's
# parallelism (default: the number of processors), the second runs one job
# (two when JOBS is 1). The copies are removed when the builds agree and
# kept for a look when not.
set -euo pipefail
repository=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
copies=("$scratch/one/vorlisk" "$scratch/second-build/of/the-same-sources")
untracked=(kernels/untracked-note.txt help/Draft.m demo/draft.m)

for copy in "${copies[@]}"; do
  "$repository/tests/release/make_checkout.sh" "$repository" "$copy"
done
for file in "${untracked[@]}"; do
  echo "% an untracked file in $scratch" >"${copies[1]}/$file"
done
jobs=${JOBS:-$(nproc)}
one_cpu_jobs=$((jobs == 1 ? 2 : 1))
if command -v taskset >/dev/null; then
  # The first CPU this script may run on (its list reads, say, "0-7,12").
  cpu=$(taskset -c -p $$ | sed 's/.*: *//; s/[-,].*//')
  one_cpu=(taskset -c "$cpu")
  where="on CPU $cpu alone"
else
  one_cpu=()
  where="on every CPU (no taskset)"
fi
echo "=== release build in ${copies[0]} (JOBS=$jobs)"
JOBS=$jobs "${copies[0]}/scripts/build-all.sh" >/dev/null
echo "=== release build in ${copies[1]} ($where, JOBS=$one_cpu_jobs)"
JOBS=$one_cpu_jobs "${one_cpu[@]}" "${copies[1]}/scripts/build-all.sh" >/dev/null

first=${copies[0]}/dist
second=${copies[1]}/dist
if differences=$(diff -r -q "$first" "$second"); then
  count=$(find "$first" -type f | wc -l)
  echo "The two release builds are byte-identical: $count files in dist/, none of" \
       "the ${#untracked[@]} untracked files in the second among them"
  rm -rf "$scratch"
  exit 0
fi
echo "The two release builds differ (both kept under $scratch):"
echo "$differences"
while read -r _ a _ b _; do
  [ -f "$a" ] && [ -f "$b" ] && echo "  $(basename "$a"): $(cmp -l "$a" "$b" | wc -l) bytes differ"
done <<<"$(grep '^Files ' <<<"$differences")"
exit 1
