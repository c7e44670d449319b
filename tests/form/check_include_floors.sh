#!/usr/bin/env bash
# check_include_floors.sh <root> <floor>...
#
# The source folders stand on floors, named from the bottom up (for the
# project: cpu lanes powers kernels gateway plugins): a file in a floor's
# folder, subfolders included, may include files of its own floor and of the
# floors below it, never of a floor above. Includes name their file by its
# path from <root> ("powers/fixed_powers.h"); includes of folders that are
# not floors (system headers, tests/support, standin, hostapi) are not
# checked here. Fails, listing every upward include, if there is one.
set -u
root=$1
shift
floors=("$@")
status=0
checked=0
for ((level = 0; level < ${#floors[@]}; level++)); do
  floor=${floors[$level]}
  above=("${floors[@]:$((level + 1))}")
  [ -d "$root/$floor" ] || { echo "no folder $root/$floor"; exit 1; }
  files=$(find "$root/$floor" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  checked=$((checked + $(grep -c . <<<"$files")))
  [ ${#above[@]} -gt 0 ] || continue
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${above[*]}"))/"
  upward=$(grep -n -H -E "$pattern" $files)
  if [ -n "$upward" ]; then
    echo "$floor/ includes from a floor above it:"
    echo "${upward//$root\//}"
    status=1
  fi
done
[ $status = 0 ] && echo "no include runs upward: $checked files on ${#floors[@]} floors (${floors[*]})"
exit $status
