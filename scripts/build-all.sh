#!/usr/bin/env bash
# Builds the eight deliverables, for Linux, Windows, macOS on Intel and
# macOS on Apple silicon (macos-arm64), and gathers them in
# dist/<platform>/, each platform's folder with the plug-ins' help files
# (help/*.m) beside them when the project has them; and the GNU Octave
# package, which Octave builds from source, in dist/octave/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
rm -rf dist
for platform in linux windows macos macos-arm64; do
  case $platform in
    linux) preset=default ;;
    *) preset=$platform ;;
  esac
  echo "=== $platform (preset $preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" --target Vorlisk Tamberin
  mkdir -p "dist/$platform"
  for plugin in Vorlisk Tamberin; do
    cp "build/$preset/deliverables/$platform/$plugin".mex* "dist/$platform/"
  done
  if compgen -G 'help/*.m' >/dev/null; then cp help/*.m "dist/$platform/"; fi
done
cmake --build --preset default -j"$jobs" --target octave_package
mkdir -p dist/octave
cp build/default/deliverables/vorlisk-tamberin-*.tar.gz dist/octave/
echo
find dist -type f | sort
