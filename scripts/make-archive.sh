#!/usr/bin/env bash
# Packs a folder into an archive that depends on nothing but the files'
# names and contents, so that two builds of the same sources give the same
# bytes:
#   scripts/make-archive.sh <archive> <folder>
# The archive (.tar.gz or .zip, by its name) holds the folder under its own
# name, its entries in name order, each with a fixed time, owner and mode
# (0644, 0755 for folders and programs).
set -euo pipefail
archive=$1
folder=$(cd "$2" && pwd)
parent=$(dirname "$folder")
top=$(basename "$folder")
mtime='2026-01-01 00:00:00Z'
mkdir -p "$(dirname "$archive")"
archive=$(cd "$(dirname "$archive")" && pwd)/$(basename "$archive")
rm -f "$archive"

case $archive in
  *.tar.gz)
    tar -C "$parent" --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
        --mode=u+rwX,go+rX,go-w --mtime="$mtime" -cf - "$top" | gzip -9 -n >"$archive"
    ;;
  *.zip)
    # zip takes modes and times from the files themselves (times in local
    # time), so a copy gets fixed ones first; -X leaves out owners and
    # extra time fields, -D folder entries.
    staging=$(mktemp -d)
    trap 'rm -rf "$staging"' EXIT
    cp -R "$folder" "$staging/$top"
    chmod -R u+rwX,go+rX,go-w "$staging/$top"
    find "$staging/$top" -exec env TZ=UTC touch -h -d "$mtime" {} +
    (cd "$staging" && find "$top" -type f | LC_ALL=C sort |
       TZ=UTC zip -X -D -q -9 "$archive" -@)
    ;;
  *)
    echo "make-archive.sh: $archive is neither .tar.gz nor .zip" >&2
    exit 2
    ;;
esac
