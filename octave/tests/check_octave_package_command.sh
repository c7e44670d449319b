#!/usr/bin/env bash
# check_octave_package_command.sh <repository>
#
# scripts/octave-package.sh needs nothing but Octave and its build tools. It
# runs on a copy of the repository's tracked files that is no git checkout
# (as sources unpacked from an archive), with a PATH of one folder of links
# to the tools it may use: the shell and the basic file tools, the package
# query of the dependency check, Octave, mkoctfile, make, the C++ compiler
# and its assembler and linker. CMake, clang, lld, the MinGW-w64 compilers,
# LLVM's tools and git are out of reach (checked first). The package goes
# into a temporary prefix of its own, and the command's last line names the
# package file; a fresh Octave then loads it from there and calls both
# plug-ins and the demonstration.
set -euo pipefail
repository=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$repository/scripts/tracked-files.sh"
copy_tracked_files "$repository" "$scratch/sources"

allowed=(bash sh env cat cp mv rm ln mkdir mktemp rmdir ls touch chmod dirname basename
         sed grep awk find sort head tail tr wc uname id date tar gzip
         dpkg-query octave octave-cli mkoctfile make g++ gcc c++ cc as ld)
forbidden=(cmake ctest clang clang++ lld ld.lld ld64.lld x86_64-w64-mingw32-g++
           x86_64-w64-mingw32-gcc x86_64-w64-mingw32-dlltool llvm-strip llvm-objdump git)
tools=$scratch/tools
mkdir -p "$tools"
for tool in "${allowed[@]}"; do
  found=$(command -v "$tool") || { echo "no $tool on this machine"; exit 1; }
  ln -s "$found" "$tools/$tool"
done
for tool in "${forbidden[@]}"; do
  if PATH=$tools command -v "$tool" >/dev/null; then
    echo "$tool is on the restricted PATH"
    exit 1
  fi
done

prefix=$scratch/prefix
PATH=$tools HOME=$scratch "$scratch/sources/scripts/octave-package.sh" --prefix "$prefix" |
  tee "$scratch/output"
# It ends with the package file's path.
tarball=$(tail -n 1 "$scratch/output" | sed -n 's/^The package file (for pkg install elsewhere): //p')
case $tarball in
  "$scratch"/sources/build/octave-package/vorlisk-tamberin-*.tar.gz) [ -f "$tarball" ] ;;
  *) false ;;
esac || { echo "the last line names no package file: $(tail -n 1 "$scratch/output")"; exit 1; }

# The installed package, as a user's next session sees it.
PATH=$tools HOME=$scratch octave-cli --no-gui --norc --no-history --quiet --eval "
  pkg('local_list', '$prefix/octave_packages');
  pkg('load', 'vorlisk-tamberin');
  for name = {'Vorlisk', 'Tamberin', 'colorchecker'}
    assert(strncmp(which(name{1}), '$prefix', numel('$prefix')), '%s is %s', name{1}, which(name{1}));
  end
  assert(abs(Vorlisk([1 1 1]) - [100 0.017536 -0.006122]) < 1e-6);
  assert(abs(Tamberin([50 0 0]) - [0.466270 0.466342 0.466342]) < 1e-6);
  evalc('colorchecker');"
echo "scripts/octave-package.sh built and installed the package with only: ${allowed[*]}"
