#!/usr/bin/env bash
# release-version.sh <sources>
#
# Prints the version that the release files built from the sources in the
# folder <sources> carry in their names (scripts/build-all.sh). A release's
# version, as octave/package/DESCRIPTION holds it (0.2.0), is printed as it
# is. Between releases DESCRIPTION holds the last release's version with a
# development mark (0.2.0+dev), and the files' names carry, after it, the
# first 12 hexadecimal digits of a SHA-256 of the sources (every file's
# path and contents: 0.2.0+dev.3f2a9c01b7de), so that two builds of
# different sources never give two different files one name, and a release's
# name is never a development build's.
#
# The sources are the files git tracks when <sources> is the top of a git
# checkout, otherwise every file but those under build/ and dist/ (a copy of
# the tracked files, or sources unpacked from an archive).
set -euo pipefail
sources=$(cd "$1" && pwd)
source "$(dirname "$0")/tracked-files.sh"
version=$(sed -n 's/^Version: *//p' "$sources/octave/package/DESCRIPTION")
case $version in
  *+dev) ;;
  *) echo "$version"; exit 0 ;;
esac

list_sources() {
  if is_checkout "$sources"; then
    git -C "$sources" ls-files -z |
      while IFS= read -r -d '' file; do
        if [ -e "$sources/$file" ]; then printf '%s\0' "$file"; fi
      done
  else
    (cd "$sources" && find . \( -path ./build -o -path ./dist \) -prune -o -type f -print0 |
       sed -z 's|^\./||')
  fi
}
digest=$(list_sources | LC_ALL=C sort -z | (cd "$sources" && xargs -0 sha256sum --) |
         sha256sum | cut -c 1-12)
echo "$version.$digest"
