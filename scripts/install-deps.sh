#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only
# those that are missing. Runs apt-get as root (directly, or through sudo).
set -euo pipefail

packages=(
  cmake make g++ binutils   # the build and readelf
  libgtest-dev              # the tests
  libmpfr-dev               # the oracle of the fixed-exponent powers
  python3-mpmath            # the powers' table generators, run by a test
  octave liboctave-dev      # GNU Octave as a host: octave-cli and mkoctfile
  clang libclang-rt-14-dev  # fuzz targets (libFuzzer) and ThreadSanitizer
  valgrind                  # memcheck of the case tables
  googletest                # its source, built for Windows by the cross build
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64  # the Windows cross build, objdump, dlltool
  wine64                    # runs the Windows tests
  clang lld llvm            # the macOS cross build (ld64.lld), llvm-objdump and llvm-nm
  util-linux                # flock, for the Wine prefix made on first use
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
