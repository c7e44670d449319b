#!/usr/bin/env bash
# check_host_free_core.sh <nm> <source folder>... -- <static library>...
#
# The conversion core (the kernels and the powers) is a plain library that
# knows nothing of the host: fails if a source file in the folders (their
# tests/ subfolders aside) includes a header of the host or of the stand-in
# host, or names a host operation (mex..., mx...), or if one of the static
# libraries leaves such an operation undefined, to be found at link time.
set -u
nm=$1
shift
folders=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do folders+=("$1"); shift; done
[ $# -gt 0 ] && shift
fail=0

sources=$(find "${folders[@]}" -path '*/tests' -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)
[ -n "$sources" ] || { echo "no sources found in ${folders[*]}"; exit 1; }
includes=$(grep -n -H -E '#[[:space:]]*include[[:space:]]*[<"]((hostapi/)?host_api\.h|mex\.h|matrix\.h|standin/)' $sources)
if [ -n "$includes" ]; then
  echo "host headers included:"; echo "$includes"; fail=1
fi
operations=$(grep -n -H -E '\b(mex[A-Z][A-Za-z]*|mx[A-Z][A-Za-z_0-9]*)\b' $sources)
if [ -n "$operations" ]; then
  echo "host operations named:"; echo "$operations"; fail=1
fi

for library in "$@"; do
  # The symbol table, and for a stripped shared object its dynamic one.
  undefined=$({ "$nm" -u "$library" 2>/dev/null; "$nm" -D -u "$library" 2>/dev/null; } |
              grep -E '[[:space:]]_?(mex|mx)[A-Z]')
  if [ -n "$undefined" ]; then
    echo "$library needs host operations:"; echo "$undefined"; fail=1
  fi
done

[ $fail = 0 ] && echo "host-free: $(wc -l <<<"$sources") sources, $# libraries"
exit $fail
