#!/usr/bin/env bash
# Installs the Debian packages that one of the project's commands needs, and
# only those that are missing; says which, and what for, before it installs
# them. Runs apt-get as root (directly, or through sudo).
#
#   scripts/install-deps.sh demo      the demonstration and the Linux plug-ins
#                                     (a compiler and CMake)
#   scripts/install-deps.sh octave    the Octave package, built and installed
#                                     by scripts/octave-package.sh (Octave and
#                                     its build tools, nothing else)
#   scripts/install-deps.sh release   all eight deliverables, the Octave plug-ins
#                                     and package, and the release files
#   scripts/install-deps.sh test      everything the test command builds and runs
#   scripts/install-deps.sh bench     the benchmarks and the peers that
#                                     bench/peers.py times beside them
set -euo pipefail
purpose=${1:-test}

# Each entry: packages, then what they are for.
demo=(
  "cmake make g++|the build"
)
octave=(
  "octave liboctave-dev|GNU Octave and mkoctfile, which builds the package's plug-ins"
  "make g++|what pkg install and mkoctfile build with"
)
release=(
  "${demo[@]}"
  "octave liboctave-dev|the GNU Octave plug-ins and package (mkoctfile)"
  "g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64|the Windows cross build, dlltool and strip"
  "clang lld llvm|the macOS cross builds, Intel and Apple silicon (ld64.lld, llvm-strip)"
  "zip|the Windows release archive"
)
test=(
  "${release[@]}"
  "binutils|readelf and objdump, for the form checks"
  "libgtest-dev|the tests"
  "googletest|its source, built for Windows by the cross build"
  "libmpfr-dev|the oracle of the fixed-exponent powers"
  "python3-mpmath|the powers' table generators, run by a test"
  "libclang-rt-14-dev|fuzz targets (libFuzzer) and ThreadSanitizer"
  "valgrind|memcheck of the case tables"
  "wine64|runs the Windows tests"
  "python3|the Apple-silicon form check (its code signature) and its controls"
  "g++-aarch64-linux-gnu|the 64-bit Arm Linux build, its C library and objdump"
  "qemu-user|runs that build's tests (qemu-aarch64)"
  "util-linux|flock, for the Wine prefix made on first use"
  "octave-parallel|parcellfun, for the test of demo/convert_folder.m in parallel"
)
bench=(
  "${demo[@]}"
  "libbenchmark-dev|the benchmarks (Google Benchmark)"
  "octave octave-image|the Octave image package's conversion, timed and compared"
  "liblcms2-dev libopencv-dev|LittleCMS and OpenCV, timed beside ours (peers_bench)"
  "python3-numpy python3-matplotlib python3-skimage|bench/peers.py itself, its plot and scikit-image"
)
case $purpose in
  demo) entries=("${demo[@]}") ;;
  octave) entries=("${octave[@]}") ;;
  bench) entries=("${bench[@]}") ;;
  release) entries=("${release[@]}") ;;
  test) entries=("${test[@]}") ;;
  *) echo "usage: $0 demo|octave|release|test|bench" >&2; exit 2 ;;
esac

missing=()
reasons=()
for entry in "${entries[@]}"; do
  absent=()
  for package in ${entry%%|*}; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      absent+=("$package")
  done
  if [ ${#absent[@]} -gt 0 ]; then
    missing+=("${absent[@]}")
    reasons+=("  ${absent[*]}: ${entry#*|}")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing with apt-get, for '$purpose' (and what these packages need in turn):"
printf '%s\n' "${reasons[@]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
