#!/usr/bin/env bash
# Checks that a Linux plug-in file can allocate memory only by asking the
# host for an array: among its imports there is no allocator of the C or C++
# runtime, no mapping call and no host operation that allocates, except
# mxCreateNumericArray_700. Together with the stand-in host's count of the
# arrays each call creates, this bounds what a call allocates.
set -u
file=$1
imports=$(readelf --dyn-syms -W "$file" | awk '$1 ~ /^[0-9]+:$/ && $7 == "UND" && $8 != "" {print $8}' |
  sed 's/@.*//' | sort -u) || exit 1
[ -n "$imports" ] || { echo "$file: no imports found"; exit 1; }
allocating=$(grep -E '^(malloc|calloc|realloc|reallocarray|free|aligned_alloc|posix_memalign|memalign|valloc|pvalloc|mmap|mmap64|mremap|sbrk|brk|strdup|strndup|_Zn[wa].*|mx[A-Za-z_0-9]*(Malloc|Calloc|Realloc|Create|Duplicate)[A-Za-z_0-9]*)$' <<<"$imports" |
  grep -v -x 'mxCreateNumericArray_700')
if [ -n "$allocating" ]; then
  echo "$file: imports allocating functions: $(echo $allocating)"
  exit 1
fi
echo "$file: imports $(echo $imports)"
