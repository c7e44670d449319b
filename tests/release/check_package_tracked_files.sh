#!/usr/bin/env bash
# check_package_tracked_files.sh <repository>
#
# The Octave package holds only files that git tracks: in a checkout of the
# repository's tracked files with untracked ones placed among them (a note
# and a cache folder under kernels/, a help file, a demonstration and an
# Octave test), octave/package/assemble.sh packages none of the untracked
# files and all the tracked ones beside them. Outside a git checkout (the
# same tree without .git, as unpacked from an archive of the sources) it
# still assembles the package, from every file, and says so.
set -euo pipefail
repository=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
checkout=$scratch/checkout
"$repository/tests/release/make_checkout.sh" "$repository" "$checkout"

untracked=(kernels/untracked-note.txt kernels/cache/entry.bin help/Draft.m demo/draft.m
           octave/tests/draft_test.m)
for file in "${untracked[@]}"; do
  mkdir -p "$(dirname "$checkout/$file")"
  echo "% written by $(id -un) in $checkout" >"$checkout/$file"
done
# Beside them, files that the package must hold.
tracked=(src/kernels/fast_kernels.cpp src/help/Vorlisk.m inst/colorchecker.m
         inst/tests/vorlisk_test.m)

# Prints the package's entries, each without the package's top folder.
package_entries() {
  rm -rf "$scratch/out"
  "$checkout/octave/package/assemble.sh" "$checkout" "$scratch/out" >/dev/null 2>"$scratch/notes"
  tar -tzf "$scratch"/out/*.tar.gz | sed 's|^[^/]*/||'
}

fail=0
entries=$(package_entries)
for file in "${tracked[@]}"; do
  grep -qxF "$file" <<<"$entries" || { echo "the package lacks the tracked $file"; fail=1; }
done
for file in "${untracked[@]}"; do
  base=$(basename "$file")
  if grep -qF "$base" <<<"$entries"; then
    echo "the untracked $file is in the package: $(grep -F "$base" <<<"$entries" | tr '\n' ' ')"
    fail=1
  fi
done
[ $fail = 0 ] && echo "In a git checkout: ${#untracked[@]} untracked files stay out of the package"

# Outside a checkout every file is taken, the untracked ones among them.
rm -rf "$checkout/.git"
entries=$(package_entries)
grep -qxF src/kernels/untracked-note.txt <<<"$entries" ||
  { echo "outside a git checkout, kernels/ was not packaged whole"; fail=1; }
grep -q "not a git checkout" "$scratch/notes" ||
  { echo "outside a git checkout, assemble.sh did not say so"; fail=1; }
[ $fail = 0 ] && echo "Outside a git checkout: every file packaged, with the note: $(cat "$scratch/notes")"
exit $fail
