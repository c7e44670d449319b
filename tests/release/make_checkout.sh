#!/usr/bin/env bash
# make_checkout.sh <repository> <folder>
#
# Makes <folder> a git checkout of its own holding the files that git tracks
# in <repository>, as they are in its working tree (changes not yet
# committed included), in one commit: a tree that a test may add untracked
# files to, or build in, without touching the repository's.
set -euo pipefail
repository=$(cd "$1" && pwd)
folder=$2
source "$repository/scripts/tracked-files.sh"
copy_tracked_files "$repository" "$folder"
git -C "$folder" init -q
git -C "$folder" add -A
git -C "$folder" -c user.name=test -c user.email=test@localhost commit -q -m "tracked files"
