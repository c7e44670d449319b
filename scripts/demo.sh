#!/usr/bin/env bash
# Builds the deliverables and runs the colour-checker demonstration in the
# stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target Vorlisk Tamberin colorchecker
echo
echo "Deliverables: $(ls build/default/deliverables/linux/*.mexa64 | tr '\n' ' ')"
echo
build/default/demo/colorchecker
