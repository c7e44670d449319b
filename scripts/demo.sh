#!/usr/bin/env bash
# Builds the Linux plug-ins and runs the colour-checker demonstration in the
# stand-in host. Needs a compiler and CMake (installed when missing); the
# build's output goes to build/logs/demo.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/quietly.sh
scripts/install-deps.sh demo
log=build/logs/demo.log
echo "Building the Linux plug-ins and the demonstration (log: $log)"
mkdir -p build/logs
: >"$log"
quietly "$log" cmake --preset demo
quietly "$log" cmake --build --preset demo -j"${JOBS:-$(nproc)}"
echo "Plug-ins: $(ls build/demo/deliverables/linux/*.mexa64 | paste -s -d ' ')"
echo
build/demo/demo/colorchecker
