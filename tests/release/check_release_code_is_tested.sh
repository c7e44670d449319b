#!/usr/bin/env bash
# Checks that every MATLAB deliverable of the release (dist/, written by
# scripts/build-all.sh) holds the same machine code as the same deliverable
# of the tested build of its platform (build/<preset>/deliverables/): the
# release builds compile without the line tables that the tested builds
# carry for their checks, which must change no instruction.
#
#   tests/release/check_release_code_is_tested.sh
#
# Run after the test presets and the release were built (scripts/test.sh
# runs it as the step after the release).
set -u
repository=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repository"
same=$repository/tests/form/check_same_machine_code.sh

# platform, its tested build's preset, the objdump that reads its files
pairs=(
  "linux default objdump"
  "windows windows x86_64-w64-mingw32-objdump"
  "macos macos llvm-objdump"
  "macos-arm64 macos-arm64 llvm-objdump"
)
status=0
checked=0
for pair in "${pairs[@]}"; do
  read -r platform preset objdump <<<"$pair"
  for released in dist/"$platform"/*.mex*; do
    [ -f "$released" ] || { echo "no deliverables in dist/$platform"; status=1; continue; }
    tested=build/$preset/deliverables/$platform/$(basename "$released")
    if [ ! -f "$tested" ]; then
      echo "$tested: missing (build the $preset preset first)"
      status=1
      continue
    fi
    "$same" "$objdump" "$released" "$tested" >/dev/null || {
      "$same" "$objdump" "$released" "$tested" | head -n 5
      status=1
    }
    checked=$((checked + 1))
  done
done
[ $status = 0 ] && echo "$checked released deliverables: the machine code of their tested builds"
exit $status
