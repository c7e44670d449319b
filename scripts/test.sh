#!/usr/bin/env bash
# Installs whatever is missing, then builds and runs every test: the plain
# build (with the deliverables' form checks and the case tables under
# valgrind's memcheck), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the concurrency test under ThreadSanitizer, and
# both fuzz targets for FUZZ_SECONDS each (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in default sanitize tsan; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
echo "=== fuzz"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
