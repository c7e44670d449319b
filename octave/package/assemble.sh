#!/usr/bin/env bash
# Assembles the Octave package from the repository:
#   assemble.sh <repository> <output folder>
# writes <output folder>/vorlisk-tamberin-<version>.tar.gz, which
# `pkg install` builds from source. The package holds DESCRIPTION and
# COPYING, the help files in inst/, and in src/ the Makefile with the
# plug-ins', gateway's and Octave adapter's sources in the repository's
# layout.
set -euo pipefail
repository=$(cd "$1" && pwd)
output=$2
package=$repository/octave/package

name=$(sed -n 's/^Name: *//p' "$package/DESCRIPTION")
version=$(sed -n 's/^Version: *//p' "$package/DESCRIPTION")
top=$name-$version

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
root=$staging/$top
mkdir -p "$root/inst" "$root/src/octave" "$root/src/cmake/linux"

cp "$package/DESCRIPTION" "$package/COPYING" "$root/"
cp "$repository"/help/*.m "$root/inst/"
cp "$package/src/Makefile" "$root/src/"
# Whole folders, so that a source added to the plug-ins comes along.
cp -r "$repository/hostapi" "$repository/gateway" "$repository/plugins" "$repository/kernels" \
      "$repository/powers" "$repository/cpu" "$root/src/"
rm -f "$root"/src/{plugins,kernels,powers,cpu}/CMakeLists.txt
rm -rf "$root/src/kernels/tests" "$root/src/powers/tests"
cp "$repository/octave/host_adapter.cpp" "$root/src/octave/"
cp "$repository/cmake/linux/mexFunction.map" "$root/src/cmake/linux/"

mkdir -p "$output"
tarball=$(cd "$output" && pwd)/$top.tar.gz
# A fixed order, owner and time, so the same sources give the same file.
tar -C "$staging" --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime='2026-01-01 00:00Z' -czf "$tarball" "$top"
echo "$tarball"
