#!/usr/bin/env bash
# Installs the Debian packages that one of the project's commands needs, and
# only those that are missing; says which, and what for, before it installs
# them, one line per purpose. Runs apt-get as root (directly, or through
# sudo) with all that apt and dpkg print in build/logs/install-<purpose>.log,
# and shows the end of that log when an install fails. Prints nothing when
# nothing is missing.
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

# Each entry: packages, then what they are for (said as "for ...").
demo=(
  "cmake make g++|the build"
)
octave=(
  "octave liboctave-dev|the Octave package (GNU Octave, and mkoctfile to build its plug-ins)"
  "make g++|pkg install and mkoctfile, which build with them"
)
release=(
  "${demo[@]}"
  "octave liboctave-dev|the GNU Octave plug-ins and package (mkoctfile)"
  "g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64|the Windows cross build (its compiler, dlltool and strip)"
  "clang lld llvm|the macOS cross builds, Intel and Apple silicon (ld64.lld, llvm-strip)"
  "zip|the Windows release archive"
)
test=(
  "${release[@]}"
  "binutils|the form checks (readelf and objdump)"
  "clang-format|the check that the sources follow .clang-format"
  "libgtest-dev|the tests (GoogleTest)"
  "googletest|the Windows tests (GoogleTest's source, built by the cross build)"
  "libmpfr-dev|the oracle of the fixed-exponent powers"
  "python3-mpmath|the powers' table generators, run by a test"
  "libclang-rt-14-dev|the fuzz targets (libFuzzer) and ThreadSanitizer"
  "valgrind|the case tables under memcheck"
  "wine64|running the Windows tests"
  "python3|the Apple-silicon check of the code signature, and its controls"
  "g++-aarch64-linux-gnu|the 64-bit Arm Linux build, its C library and objdump"
  "qemu-user|running that build's tests (qemu-aarch64)"
  "util-linux|the Wine prefix made on first use (flock)"
  "octave-parallel|the test of demo/convert_folder.m in parallel (parcellfun)"
  "dpkg-dev|building the AVX-512 emulator from Debian's source package (cmake/avx512/)"
  "bochsbios vgabios isolinux syslinux-common genisoimage busybox-static cpio|the emulated machine's firmware, boot CD and initramfs"
)
bench=(
  "${demo[@]}"
  "libbenchmark-dev|the benchmarks (Google Benchmark)"
  "octave octave-image|timing the Octave image package's conversion, and comparing with it"
  "liblcms2-dev libopencv-dev|timing LittleCMS and OpenCV beside ours (peers_bench)"
  "python3-numpy python3-matplotlib python3-skimage|bench/peers.py itself, its plot and scikit-image"
  "python3-opencv|bench/peer_values.py's comparison with OpenCV's values"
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
    reasons+=("  for ${entry#*|}: ${absent[*]}")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# apt's and dpkg's output (the packages' progress, debconf's notes) goes to
# the log, which the caller's shell writes, also when apt-get runs through
# sudo; a temporary file when the repository's build folder is not writable.
repository=$(cd "$(dirname "$0")/.." && pwd)
log=$repository/build/logs/install-$purpose.log
if ! { mkdir -p "$(dirname "$log")" && : >"$log"; } 2>/dev/null; then
  log=$(mktemp "${TMPDIR:-/tmp}/install-$purpose.XXXXXX.log")
fi
shown_log=${log#"$PWD"/}

echo "Installing with apt-get as root (apt's and dpkg's output: $shown_log):"
printf '%s\n' "${reasons[@]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null ||
    { echo "Installing needs root or sudo; as root: apt-get install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
# sudo clears the environment, so the front end is set on the far side of it
# (through env). No question can wait for an answer: stdin is /dev/null.
run_apt_get() {
  local status=0
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null >>"$log" 2>&1 ||
    status=$?
  if [ $status -ne 0 ]; then
    echo "apt-get $1 failed (status $status); the end of $shown_log:" >&2
    tail -n 30 "$log" >&2
    echo "(all of it in $shown_log)" >&2
    exit $status
  fi
}
run_apt_get update
run_apt_get install -y --no-install-recommends "${missing[@]}"
# apt-get's own count, of these packages and what they need in turn.
counts=$(grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$log" | tail -n 1 || true)
echo "Installed${counts:+ (apt-get: $counts)}"
