#!/usr/bin/env bash
# emulated-result.sh <results> <program> [args...]
#
# The command in front of each AVX-512 row of a test program where the CPU
# has no AVX-512 (cmake/Avx512Emulation.cmake): the row ran under the
# emulator with the others, in one boot (run-in-emulator.sh, which left
# <results>/<program>.log and .status), and this reports its result there.
#
#   <program> --gtest_list_tests ...    lists the program's tests, natively
#   <program> --gtest_filter=<test> ... passes when <test> passed under the
#                                       emulator, and shows its output
#   <program> [args...]                 (not a GoogleTest program) passes
#                                       when the program exited with 0 there
set -euo pipefail
results=$1
program=$2
shift 2
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$program" "$@"; fi
done

name=$(basename "$program")
log=$results/$name.log
if [ ! -f "$results/$name.status" ] || [ ! -s "$results/$name.status" ]; then
  echo "$name did not run under the emulator (see the test avx512.emulated_run)"
  exit 1
fi

test=
for arg in "$@"; do
  case $arg in --gtest_filter=*) test=${arg#--gtest_filter=} ;; esac
done
if [ -z "$test" ]; then
  cat "$log"
  status=$(cat "$results/$name.status")
  echo "$name: exit status $status under the emulator"
  exit "$status"
fi

# The test's lines, from its start to its outcome (a skip shown in other
# words, so that ctest does not count the row as skipped: here it fails).
awk -v start="[ RUN      ] $test" -v end="] $test" '
  $0 == start { shown = 1 }
  shown { print }
  shown && $0 != start && index($0, end) { exit }' "$log" | sed 's/^\[  SKIPPED \]/[ skipped ]/'
if grep -q -F "[       OK ] $test (" "$log"; then
  exit 0
fi
echo "$test did not pass under the emulator"
exit 1
