#!/usr/bin/env bash
# Installs whatever is missing, then builds and runs every test: the plain
# Linux build (with the deliverables' form checks), the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the Windows build
# with the same case tables run under Wine, and the macOS cross build's form
# checks; finally gathers all six deliverables in dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in default sanitize windows macos; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
scripts/build-all.sh
