#!/usr/bin/env bash
# Installs whatever is missing, then builds and runs every test: the plain
# Linux build (with the deliverables' form checks, the GNU Octave builds,
# package, command and suite, and the case tables under valgrind's
# memcheck), the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the concurrency test under ThreadSanitizer,
# the Windows build with the same case tables run under Wine, the form
# checks of the macOS cross builds for Intel and for Apple silicon, the
# 64-bit Arm Linux build with the case tables under qemu and the plain
# build's bits, and both fuzz targets for FUZZ_SECONDS each (default 60);
# finally builds the release in dist/, checks that its deliverables hold
# the machine code of the tested builds and that two release builds from
# two other folders are byte-identical. JOBS sets the builds'
# parallelism (default: the number of processors).
#
#   scripts/test.sh               every step
#   scripts/test.sh STEP...       only these steps (names as below)
#
# Each step's output goes to build/logs/<step>.log. The script prints one
# line per step (tests passed and failed, seconds), the end of a failing
# step's log, and a closing count; it goes on after a failing step and
# exits non-zero if any failed. The dependencies step's few lines (what it
# installs as root, and what for; apt's output has a log of its own) show
# as they come.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export JOBS=$jobs

# Configures, builds and tests one preset.
preset() {
  cmake --preset "$1" && cmake --build --preset "$1" -j"$jobs" && ctest --preset "$1" -j"$jobs"
}

# The steps, in order, each a name and its command. linux-aarch64 compares
# with the bits that the default build records.
steps=(
  "dependencies|scripts/install-deps.sh test"
  "default|preset default"
  "sanitize|preset sanitize"
  "tsan|preset tsan"
  "windows|preset windows"
  "macos|preset macos"
  "macos-arm64|preset macos-arm64"
  "linux-aarch64|preset linux-aarch64"
  "fuzz|scripts/fuzz.sh ${FUZZ_SECONDS:-60}"
  "release|scripts/build-all.sh"
  "release-code|tests/release/check_release_code_is_tested.sh"
  "reproducible-release|tests/reproducible/check_reproducible_release.sh"
)

# The steps whose output shows on the terminal too, as it comes (and the
# whole of it, so no end of their log follows a failure).
shown_steps=(dependencies)

names=()
for entry in "${steps[@]}"; do names+=("${entry%%|*}"); done
for wanted in "$@"; do
  [[ " ${names[*]} " == *" $wanted "* ]] ||
    { echo "usage: $0 [STEP...], a step of: ${names[*]}" >&2; exit 2; }
done

# How many tests a finished step passed, failed and skipped, from its log:
# ctest's summary, or fuzz.sh's line per target; any other step counts as
# one test, passed when it succeeded.
count_tests() {
  local log=$1 status=$2 summary total
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$summary" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    failed=$(sed -E 's/.* ([0-9]+) tests? failed .*/\1/' <<<"$summary")
    skipped=$(grep -c -E '^[[:space:]]*[0-9]+ - .* \((Skipped|Disabled)\)$' "$log" || true)
    passed=$((total - failed - skipped))
    # A failure after the tests ran (none here today) still fails the step.
    [ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
  elif grep -q -E '^[a-z]+: ([0-9]+ executions in|FAILED;)' "$log"; then
    passed=$(grep -c -E '^[a-z]+: [0-9]+ executions in .*, no failure' "$log" || true)
    failed=$(grep -c -E '^[a-z]+: FAILED;' "$log" || true)
    skipped=0
  else
    skipped=0
    if [ "$status" -eq 0 ]; then passed=1 failed=0; else passed=0 failed=1; fi
  fi
  return 0
}

mkdir -p build/logs
echo "Each step's output goes to build/logs/<step>.log (JOBS=$jobs)"
all_passed=0 all_failed=0 all_skipped=0 failed_steps=()
started=$SECONDS
for entry in "${steps[@]}"; do
  name=${entry%%|*}
  [ $# -eq 0 ] || [[ " $* " == *" $name "* ]] || continue
  read -r -a command <<<"${entry#*|}"
  log=build/logs/$name.log
  step_started=$SECONDS
  status=0
  if [[ " ${shown_steps[*]} " == *" $name "* ]]; then
    "${command[@]}" 2>&1 </dev/null | tee "$log" || status=${PIPESTATUS[0]}
  else
    "${command[@]}" >"$log" 2>&1 </dev/null || status=$?
  fi
  count_tests "$log" "$status"
  extra=
  [ "$skipped" -eq 0 ] || extra=", $skipped skipped"
  printf '%-22s %6d passed, %d failed%s  %5d s\n' "$name" "$passed" "$failed" "$extra" \
         $((SECONDS - step_started))
  if [ "$failed" -gt 0 ]; then
    failed_steps+=("$name")
    if [[ " ${shown_steps[*]} " != *" $name "* ]]; then
      echo "--- the end of $log:"
      tail -n 40 "$log" | sed 's/^/    /'
      echo "---"
    fi
  fi
  all_passed=$((all_passed + passed))
  all_failed=$((all_failed + failed))
  all_skipped=$((all_skipped + skipped))
done

echo "$((SECONDS - started)) s${failed_steps[*]:+; failed: ${failed_steps[*]}}"
extra=
[ "$all_skipped" -eq 0 ] || extra=", $all_skipped skipped"
echo "Total: $all_passed passed, $all_failed failed$extra"
[ "$all_failed" -eq 0 ]
