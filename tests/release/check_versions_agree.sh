#!/usr/bin/env bash
# check_versions_agree.sh <repository>
#
# The version has one home, octave/package/DESCRIPTION (the release files'
# names and the Octave package take it from there). Every other place that
# names it must name the same one: the help files' version line, the newest
# version in CHANGELOG.md, and the release files named in the README and in
# docs/. Prints each disagreement and exits 1 if there is any.
set -u
repository=$1
cd "$repository" || exit 1
version=$(sed -n 's/^Version: *//p' octave/package/DESCRIPTION)
fail=0
problem() { echo "$*"; fail=1; }
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || problem "DESCRIPTION: no version (found '$version')"

for help in help/*.m; do
  named=$(grep -o 'Vorlisk and Tamberin version [0-9][0-9.]*[0-9]' "$help" | awk '{print $NF}')
  [ "$named" = "$version" ] || problem "$help: version '${named:-none}', DESCRIPTION $version"
done

newest=$(sed -n 's/^## \([0-9][0-9.]*[0-9]\)\b.*/\1/p' CHANGELOG.md | head -n 1)
[ "$newest" = "$version" ] || problem "CHANGELOG.md: newest version '${newest:-none}', DESCRIPTION $version"

while IFS=: read -r file line named; do
  [ "$named" = "vorlisk-tamberin-$version" ] ||
    problem "$file:$line: names $named, DESCRIPTION $version"
done < <(grep -n -o 'vorlisk-tamberin-[0-9][0-9.]*[0-9]' README.md docs/*.md)

[ $fail = 0 ] && echo "Version $version: the help files, CHANGELOG.md, README.md and docs/ agree"
exit $fail
