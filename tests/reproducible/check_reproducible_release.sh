#!/usr/bin/env bash
# Builds the release (scripts/build-all.sh) twice from scratch, from two
# copies of this working tree in two folders of different names and depths,
# and checks that the two dist/ folders are byte for byte the same: every
# deliverable, help file, text, archive and SHA256SUMS. A difference means
# that a build folder, a time or the order of a listing got into a file.
#
#   tests/reproducible/check_reproducible_release.sh
#
# Only the release builds run (no tests); JOBS passes through to them. The
# copies are removed when the builds agree and kept for a look when not.
set -euo pipefail
repository=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
copies=("$scratch/one/vorlisk" "$scratch/second-build/of/the-same-sources")

for copy in "${copies[@]}"; do
  mkdir -p "$copy"
  # The working tree as it is (tracked and untracked files, without what
  # git ignores, such as build/ and dist/).
  git -C "$repository" ls-files -z --cached --others --exclude-standard |
    (cd "$repository" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
    tar -x -C "$copy"
  echo "=== release build in $copy"
  "$copy/scripts/build-all.sh" >/dev/null
done

first=${copies[0]}/dist
second=${copies[1]}/dist
if differences=$(diff -r -q "$first" "$second"); then
  count=$(find "$first" -type f | wc -l)
  echo "The two release builds are byte-identical: $count files in dist/"
  rm -rf "$scratch"
  exit 0
fi
echo "The two release builds differ (both kept under $scratch):"
echo "$differences"
while read -r _ a _ b _; do
  [ -f "$a" ] && [ -f "$b" ] && echo "  $(basename "$a"): $(cmp -l "$a" "$b" | wc -l) bytes differ"
done <<<"$(grep '^Files ' <<<"$differences")"
exit 1
