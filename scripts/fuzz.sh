#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`) and runs both at once, each for
# a bounded time:
#   scripts/fuzz.sh [seconds per target, default 60]
# Each target starts from its seed corpus (fuzz/corpus/<target>) and from
# what earlier runs found (build/fuzz/corpus/<target>, where new inputs go),
# so a long run builds on short ones. An input that fails a check is left in
# build/fuzz/findings/<target>/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(vorlisk tamberin)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-$(nproc)}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
pids=()
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" \
    >"build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for k in "${!targets[@]}"; do
  target=${targets[$k]}
  log=build/fuzz/$target.log
  if wait "${pids[$k]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: $runs executions in ${seconds}s, no failure ($(ls "build/fuzz/corpus/$target" | wc -l) inputs in its corpus)"
  else
    status=1
    echo "$target: FAILED; input in build/fuzz/findings/$target/, log $log:"
    grep -v -E '^#[0-9]+|^INFO:|NEW_FUNC' "$log" | tail -n 40
  fi
done
exit $status
