#!/usr/bin/env bash
# Builds the eight deliverables (Linux, Windows, macOS on Intel and on Apple
# silicon), the ready-built GNU Octave plug-ins and the Octave package in
# release builds of their own (build/release/<platform> of the sources' copy
# below), and lays out the release in dist/:
#
#   dist/README.txt             which folder is for which host
#   dist/<platform>/            the plug-ins, their help files, the
#                               demonstrations colorchecker.m and
#                               convert_folder.m, LICENSE and a
#                               README.txt for that host (linux, windows,
#                               macos, macos-arm64, and octave with the
#                               ready-built .oct files)
#   dist/<name>-<platform>.*    each MATLAB platform's folder as an archive
#   dist/<name>.tar.gz          the Octave package, as `pkg install` takes it
#
# <name> is vorlisk-tamberin-<version>: a release's version (0.2.0), or
# between releases the development version with the sources' digest
# (0.2.0+dev.3f2a9c01b7de, scripts/release-version.sh), so that no two
# different files share a name.
#   dist/SHA256SUMS             the checksum of every other file in dist/
#
# The release is built from the files git tracks, as they are in the working
# tree: from a copy of them in build/release/tracked/, so that no untracked
# file gets into dist/ and a release that needs one fails to build. Outside
# a git checkout (sources unpacked from an archive, which holds only what git
# tracked) it is built from the files as they are, and says so.
#
# Two builds of the same sources give the same bytes, wherever they are.
# The builds' output goes to build/logs/release-<platform>.log; JOBS sets
# the builds' parallelism (default: the number of processors). It ends with
# where the plug-ins and archives are.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/quietly.sh
source scripts/tracked-files.sh
scripts/install-deps.sh release
jobs=${JOBS:-$(nproc)}

mkdir -p build/release build/logs
if is_checkout .; then
  sources=build/release/tracked
  # Everything but the copy's own build folder, which keeps the builds
  # incremental (the copies keep their files' times).
  mkdir -p "$sources"
  find "$sources" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  copy_tracked_files . "$sources"
else
  echo "Not a git checkout: building the release from the files as they are"
  sources=.
fi
# Runs a command in the copy of the sources.
in_sources() { (cd "$sources" && "$@"); }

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

# The files' names carry the release's version, or between releases the
# development version with the sources' digest (scripts/release-version.sh).
name=$(sed -n 's/^Name: *//p' "$sources/octave/package/DESCRIPTION")
package_version=$(sed -n 's/^Version: *//p' "$sources/octave/package/DESCRIPTION")
version=$(scripts/release-version.sh "$sources")
release=$name-$version

# A release text with the version filled in.
release_text() { sed "s/@VERSION@/$version/g" "$sources/release/$1" >"$2"; }

# What stands beside the plug-ins in every folder: their help files, the
# demonstrations and the licence.
companions=("$sources"/help/*.m "$sources"/demo/*.m "$sources/LICENSE")

rm -rf dist
mkdir -p dist
for platform in "${platforms[@]}"; do
  preset=release-$platform
  log=build/logs/release-$platform.log
  echo "Building for $platform (log: $log)"
  : >"$log"
  quietly "$log" in_sources cmake --preset "$preset"
  quietly "$log" in_sources cmake --build --preset "$preset" -j"$jobs"
  folder=dist/$platform
  mkdir -p "$folder"
  cp "$sources/build/release/$platform/deliverables/$platform"/*.mex* "${companions[@]}" "$folder/"
  release_text "README-$platform.txt" "$folder/README.txt"
done

octave_build=$sources/build/release/linux/deliverables
mkdir -p dist/octave
cp "$octave_build"/octave/*.oct "${companions[@]}" dist/octave/
release_text README-octave.txt dist/octave/README.txt
release_text README.txt dist/README.txt

for platform in "${platforms[@]}"; do
  staging=build/release/archive/$release-$platform
  rm -rf "$staging"
  mkdir -p "$staging"
  cp dist/"$platform"/* "$staging/"
  scripts/make-archive.sh "dist/$release-$platform.$(archive_suffix "$platform")" "$staging"
done
cp "$octave_build/$name-$package_version.tar.gz" "dist/$release.tar.gz"

(cd dist && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
   xargs sha256sum >SHA256SUMS)
(cd dist && sha256sum --quiet -c SHA256SUMS)
echo
# Where everything is: each folder's plug-ins, and the archives.
echo "The release, in dist/ (README.txt: which folder is for which host; SHA256SUMS: checksums):"
for folder in "${platforms[@]}" octave; do
  printf '  %-18s %s\n' "dist/$folder/" "$(cd "dist/$folder" && ls -- *.mex* *.oct 2>/dev/null | paste -s -d ' ')"
done
echo "  (each with $(for file in "${companions[@]}"; do basename "$file"; done | paste -s -d ' ')" \
     "README.txt)"
for platform in "${platforms[@]}"; do
  echo "  dist/$release-$platform.$(archive_suffix "$platform")"
done
echo "  dist/$release.tar.gz (the Octave package, for pkg install)"
