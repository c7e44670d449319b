#!/usr/bin/env bash
# Assembles the Octave package from the repository:
#   assemble.sh <repository> <output folder>
# writes <output folder>/vorlisk-tamberin-<version>.tar.gz, which
# `pkg install` builds from source. The package holds DESCRIPTION, INDEX
# and the licence as COPYING; in inst/tests/ the Octave suite, which
# `pkg test` runs (a folder off the path, so its helpers stay private); and
# in src/ the Makefile, the help files (which it puts beside the plug-ins)
# and the plug-ins', gateway's and Octave adapter's sources in the
# repository's layout.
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
mkdir -p "$root/inst/tests" "$root/src/help" "$root/src/octave" "$root/src/cmake/linux"

cp "$package/DESCRIPTION" "$package/INDEX" "$root/"
cp "$repository/LICENSE" "$root/COPYING"
# The suite's tests and helpers; the runners and their check of where the
# plug-ins were found are the build's own.
for file in "$repository"/octave/tests/*.m; do
  case $(basename "$file") in
    run_*.m | expect_plugins_under.m) ;;
    *) cp "$file" "$root/inst/tests/" ;;
  esac
done
cp "$repository"/help/*.m "$root/src/help/"
cp "$package/src/Makefile" "$root/src/"
# Whole folders, so that a source added to the plug-ins comes along.
cp -r "$repository/hostapi" "$repository/gateway" "$repository/plugins" "$repository/kernels" \
      "$repository/powers" "$repository/lanes" "$repository/cpu" "$root/src/"
rm -f "$root"/src/{gateway,plugins,kernels,powers,cpu}/CMakeLists.txt
rm -rf "$root"/src/kernels/{tests,generate} "$root"/src/powers/{tests,generate,oracle}
cp "$repository/octave/host_adapter.cpp" "$root/src/octave/"
cp "$repository/cmake/linux/mexFunction.map" "$root/src/cmake/linux/"
cp "$repository/cmake/InstructionSets.cmake" "$root/src/cmake/"

mkdir -p "$output"
tarball=$(cd "$output" && pwd)/$top.tar.gz
# The same sources give the same file.
"$repository/scripts/make-archive.sh" "$tarball" "$root"
echo "$tarball"
