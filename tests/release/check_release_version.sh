#!/usr/bin/env bash
# check_release_version.sh <repository>
#
# scripts/release-version.sh names the release files after the sources: on
# copies of the tracked files with a development version in DESCRIPTION,
# the same sources give the same name whether they are a git checkout or
# not and whatever lies in build/ and dist/ (or, in a checkout, untracked),
# one changed byte gives another name, and a release's version comes out as
# it is.
set -euo pipefail
repository=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$repository/scripts/tracked-files.sh"
name() { "$repository/scripts/release-version.sh" "$1"; }
set_version() { sed -i "s/^Version: .*/Version: $2/" "$1/octave/package/DESCRIPTION"; }

copy=$scratch/copy
checkout=$scratch/checkout
copy_tracked_files "$repository" "$copy"
set_version "$copy" 9.8.7+dev
"$repository/tests/release/make_checkout.sh" "$copy" "$checkout"
mkdir -p "$copy/build" "$copy/dist" && echo built >"$copy/build/object" && echo >"$copy/dist/file"
echo "an untracked note" >"$checkout/note.txt"

first=$(name "$copy")
[[ $first =~ ^9\.8\.7\+dev\.[0-9a-f]{12}$ ]] || { echo "development version named '$first'"; exit 1; }
[ "$(name "$checkout")" = "$first" ] ||
  { echo "a checkout of the same sources is named $(name "$checkout"), the copy $first"; exit 1; }
printf ' ' >>"$copy/kernels/fast_kernels.cpp"
changed=$(name "$copy")
[ "$changed" != "$first" ] || { echo "a changed source keeps the name $first"; exit 1; }
set_version "$copy" 9.8.7
[ "$(name "$copy")" = 9.8.7 ] || { echo "release 9.8.7 named '$(name "$copy")'"; exit 1; }
echo "Development builds named after their sources ($first, $changed after one byte more)," \
     "a release after its version"
