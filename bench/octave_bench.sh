#!/usr/bin/env bash
# bench/octave_bench.sh [--core N] [--rounds N] [--build DIR] [--docs DIR]
#
# Times Vorlisk and Tamberin as a GNU Octave user calls them, through the
# .oct files (what ships) and the .mex files of a build (default
# build/default, from `cmake --build --preset default`), beside Octave's own
# img * 1.5, at 1 pixel and at 64^2, 512^2, 2048^2 and 4096^2 pixels: one
# octave-cli process pinned to one core with taskset (default core 0), the
# variants alternating in it, best of N rounds (default 8, an even number;
# bench/octave_bench.m). Then writes the table into DIR/performance.md
# (default docs/), its section "In GNU Octave", and the plot
# DIR/performance-octave.png (bench/octave_report.py, which needs Debian's
# python3-matplotlib: scripts/install-deps.sh bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
core=0
rounds=8
build=$root/build/default
docs=$root/docs
while [ $# -gt 0 ]; do
  case $1 in
    --core) core=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --docs) docs=$(cd "$2" && pwd); shift 2 ;;
    *) echo "usage: $0 [--core N] [--rounds N] [--build DIR] [--docs DIR]" >&2; exit 2 ;;
  esac
done
oct=$build/deliverables/octave
mex=$build/deliverables/octave-mex
for file in "$oct/Vorlisk.oct" "$oct/Tamberin.oct" "$mex/Vorlisk.mex" "$mex/Tamberin.mex"; do
  [ -f "$file" ] || { echo "no $file: build it first (cmake --build --preset default)" >&2; exit 1; }
done
results=$(mktemp)
trap 'rm -f "$results"' EXIT
taskset -c "$core" octave-cli --no-gui --norc --no-history --eval \
  "addpath('$here'); octave_bench('$oct', '$mex', '$results', $rounds)"
/usr/bin/python3 "$here/octave_report.py" "$results" "$docs" --core "$core" --rounds "$rounds" \
  --command "bench/octave_bench.sh --core $core --rounds $rounds"
