#!/usr/bin/env bash
# Assembles the Octave package from the repository:
#   assemble.sh <repository> <output folder>
# writes <output folder>/vorlisk-tamberin-<version>.tar.gz, which
# `pkg install` builds from source. The package holds DESCRIPTION, INDEX
# and the licence as COPYING; in inst/ the demonstrations (colorchecker.m,
# convert_folder.m), which `pkg load` puts on the path; in inst/tests/ the
# Octave suite, which `pkg test` runs (a folder off the path), with its
# helpers in inst/tests/private/, which `pkg test` neither runs nor counts
# among the package's functions; and in src/ the Makefile, the help files (which it puts
# beside the plug-ins) and the plug-ins' sources in the repository's layout.
#
# Only files that git tracks go into the package (scripts/tracked-files.sh):
# an untracked file in the working tree stays out. Outside a git checkout (an
# archive of the sources) every file of the folders below is taken, and a
# note says so.
set -euo pipefail

# The folders of the plug-ins' sources, copied whole into src/ without their
# CMakeLists.txt and their tests/, generate/ and oracle/ folders: a source
# added to one of them comes along, and a new folder is one more name here.
source_folders=(hostapi gateway plugins kernels powers lanes cpu)

repository=$(cd "$1" && pwd)
output=$2
source "$repository/scripts/tracked-files.sh"

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
tracked=$staging/tracked
copy_tracked_files "$repository" "$tracked" LICENSE octave/package octave/tests \
  octave/host_adapter.cpp octave/dimension_rule.h octave/native cmake/linux/mexFunction.map cmake/InstructionSets.cmake help demo \
  "${source_folders[@]}"
package=$tracked/octave/package

name=$(sed -n 's/^Name: *//p' "$package/DESCRIPTION")
version=$(sed -n 's/^Version: *//p' "$package/DESCRIPTION")
top=$name-$version
root=$staging/$top
mkdir -p "$root/inst/tests/private" "$root/src/help" "$root/src/octave" "$root/src/cmake/linux"

cp "$package/DESCRIPTION" "$package/INDEX" "$root/"
cp "$tracked/LICENSE" "$root/COPYING"
cp "$tracked"/demo/*.m "$root/inst/"
# The suite's tests and helpers; the runners and their check of where the
# plug-ins were found are the build's own.
for file in "$tracked"/octave/tests/*.m; do
  case $(basename "$file") in
    run_*.m | expect_plugins_under.m) ;;
    *) cp "$file" "$root/inst/tests/" ;;
  esac
done
cp "$tracked"/octave/tests/private/*.m "$root/inst/tests/private/"
cp "$tracked"/help/*.m "$root/src/help/"
cp "$package/src/Makefile" "$root/src/"
for folder in "${source_folders[@]}"; do
  cp -r "$tracked/$folder" "$root/src/"
done
find "$root/src" -name CMakeLists.txt -delete
find "$root/src" -depth -type d \( -name tests -o -name generate -o -name oracle \) \
  -exec rm -rf {} +
cp "$tracked/octave/host_adapter.cpp" "$tracked/octave/dimension_rule.h" "$root/src/octave/"
cp -r "$tracked/octave/native" "$root/src/octave/"
cp "$tracked/cmake/linux/mexFunction.map" "$root/src/cmake/linux/"
# The list of instruction sets, from which the Makefile takes its sources.
cp "$tracked/cmake/InstructionSets.cmake" "$root/src/cmake/"

mkdir -p "$output"
tarball=$(cd "$output" && pwd)/$top.tar.gz
# The same sources give the same file.
"$repository/scripts/make-archive.sh" "$tarball" "$root"
echo "$tarball"
