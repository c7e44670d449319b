#!/usr/bin/env bash
# Builds the eight deliverables (Linux, Windows, macOS on Intel and on Apple
# silicon), the ready-built GNU
# Octave plug-ins and the Octave package in release builds of their own
# (build/release/<platform>), and lays out the release in dist/:
#
#   dist/README.txt             which folder is for which host
#   dist/<platform>/            the plug-ins, their help files, the
#                               demonstration colorchecker.m, LICENSE and a
#                               README.txt for that host (linux, windows,
#                               macos, macos-arm64, and octave with the
#                               ready-built .mex)
#   dist/<name>-<platform>.*    each MATLAB platform's folder as an archive
#   dist/<name>.tar.gz          the Octave package, as `pkg install` takes it
#   dist/SHA256SUMS             the checksum of every other file in dist/
#
# Two builds of the same sources give the same bytes, wherever they are.
# The builds' output goes to build/release/<platform>.log; JOBS sets the
# builds' parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/quietly.sh
scripts/install-deps.sh release
jobs=${JOBS:-$(nproc)}

# The MATLAB platforms: each is built by the preset release-<platform>,
# which puts its plug-ins in deliverables/<platform>/; the Linux build also
# makes the Octave plug-ins and package.
platforms=(linux windows macos macos-arm64)
archive_suffix() {
  case $1 in
    windows) echo zip ;;
    *) echo tar.gz ;;
  esac
}

name=$(sed -n 's/^Name: *//p' octave/package/DESCRIPTION)
version=$(sed -n 's/^Version: *//p' octave/package/DESCRIPTION)
release=$name-$version

# A release text with the version filled in.
release_text() { sed "s/@VERSION@/$version/g" "release/$1" >"$2"; }

rm -rf dist
mkdir -p dist build/release
for platform in "${platforms[@]}"; do
  preset=release-$platform
  log=build/release/$platform.log
  echo "Building for $platform (log: $log)"
  : >"$log"
  quietly "$log" cmake --preset "$preset"
  quietly "$log" cmake --build --preset "$preset" -j"$jobs"
  folder=dist/$platform
  mkdir -p "$folder"
  cp build/release/"$platform"/deliverables/"$platform"/*.mex* help/*.m demo/colorchecker.m \
     LICENSE "$folder/"
  release_text "README-$platform.txt" "$folder/README.txt"
done

octave_build=build/release/linux/deliverables
mkdir -p dist/octave
cp "$octave_build"/octave/*.mex help/*.m demo/colorchecker.m LICENSE dist/octave/
release_text README-octave.txt dist/octave/README.txt
release_text README.txt dist/README.txt

for platform in "${platforms[@]}"; do
  staging=build/release/archive/$release-$platform
  rm -rf "$staging"
  mkdir -p "$staging"
  cp dist/"$platform"/* "$staging/"
  scripts/make-archive.sh "dist/$release-$platform.$(archive_suffix "$platform")" "$staging"
done
cp "$octave_build/$release.tar.gz" dist/

(cd dist && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
   xargs sha256sum >SHA256SUMS)
(cd dist && sha256sum --quiet -c SHA256SUMS)
echo
(cd dist && find . -type f | sed 's|^\./|dist/|' | LC_ALL=C sort)
