#!/usr/bin/env bash
# Builds the GNU Octave package from these sources and installs it, with
# nothing but Octave and its build tools (octave-cli, mkoctfile, make and a
# C++ compiler): no CMake, no cross compilers.
#
#   scripts/octave-package.sh                 installs where Octave's pkg
#                                             installs (for every user when
#                                             run as root, else for you)
#   scripts/octave-package.sh --prefix DIR    installs into DIR, with a
#                                             package list of its own
#                                             (DIR/octave_packages)
#
# On Debian and Ubuntu it first installs what is missing of those tools
# (scripts/install-deps.sh octave); elsewhere it says what it lacks. The
# package file goes to build/octave-package/, the output of its build to
# build/logs/octave-package.log. Then it loads the package in a fresh Octave
# and runs the colour-checker demonstration, and ends with the package file's
# path. `pkg uninstall vorlisk-tamberin` removes it again (after --prefix,
# deleting DIR does).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/quietly.sh

prefix=
case ${1:-} in
  "") ;;
  --prefix)
    [ $# -eq 2 ] || { echo "usage: $0 [--prefix DIR]" >&2; exit 2; }
    mkdir -p "$2"
    prefix=$(cd "$2" && pwd)
    ;;
  *) echo "usage: $0 [--prefix DIR]" >&2; exit 2 ;;
esac

if command -v dpkg-query >/dev/null; then
  scripts/install-deps.sh octave
fi
octave=$(command -v octave-cli || command -v octave || true)
missing=()
[ -n "$octave" ] || missing+=(octave-cli)
for tool in mkoctfile make; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Needs GNU Octave and its build tools; not found: ${missing[*]}" >&2
  echo "(Debian and Ubuntu: apt-get install --no-install-recommends octave liboctave-dev make)" >&2
  exit 1
fi

output=build/octave-package
log=build/logs/octave-package.log
mkdir -p "$output" build/logs
: >"$log"
echo "Building the Octave package (log: $log)"
quietly "$log" octave/package/assemble.sh . "$output"
name=$(sed -n 's/^Name: *//p' octave/package/DESCRIPTION)
version=$(sed -n 's/^Version: *//p' octave/package/DESCRIPTION)
tarball=$(pwd)/$output/$name-$version.tar.gz

# Octave code that points pkg at the prefix, when there is one.
if [ -n "$prefix" ]; then
  use_prefix="pkg('prefix', '$prefix/share', '$prefix/lib'); pkg('local_list', '$prefix/octave_packages');"
  install="pkg('install', '-local', '$tarball')"
else
  use_prefix=
  install="pkg('install', '$tarball')"
fi
run_octave() { "$octave" --no-gui --norc --no-history --quiet --eval "$1"; }

echo "Installing $name $version with pkg install (it builds the plug-ins with mkoctfile)"
quietly "$log" run_octave "$use_prefix $install"
echo
run_octave "$use_prefix pkg('load', '$name'); colorchecker"
echo
echo "Installed: $(run_octave "$use_prefix pkg('load', '$name'); disp(fileparts(which('Vorlisk')))")"
if [ -n "$prefix" ]; then
  echo "In Octave: pkg local_list $prefix/octave_packages, then pkg load $name;" \
       "deleting $prefix removes it"
else
  echo "In Octave: pkg load $name (each session, or in ~/.octaverc); pkg uninstall $name removes it"
fi
echo "The package file (for pkg install elsewhere): $tarball"
