#!/usr/bin/env bash
# Installs whatever is missing, then builds and runs every test: the plain
# Linux build (with the deliverables' form checks, the GNU Octave builds,
# package and suite, and the case tables under valgrind's memcheck), the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the concurrency test under ThreadSanitizer, the Windows build with the same
# case tables run under Wine, the form checks of the macOS cross builds for
# Intel and for Apple silicon, the 64-bit Arm Linux build with the case
# tables under qemu and the plain build's bits, and both fuzz targets for
# FUZZ_SECONDS each (default 60); finally builds the release
# in dist/ and checks that two release builds from two other folders are
# byte-identical. JOBS sets the builds' parallelism (default: the number of
# processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=${JOBS:-$(nproc)}
# linux-aarch64 compares with the bits that the default build records.
for preset in default sanitize tsan windows macos macos-arm64 linux-aarch64; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
echo "=== fuzz"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
echo "=== release"
scripts/build-all.sh
echo "=== reproducible release"
tests/reproducible/check_reproducible_release.sh
