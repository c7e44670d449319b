#!/usr/bin/env bash
# build-emulator.sh
#
# Prints the folder of the AVX-512 emulator, building it first when the
# cache does not hold it: Bochs, built from Debian's source package with the
# patches beside this script (patches/, each mending a fault of Bochs that
# made correct code fail), and the Linux kernel of Debian's
# linux-image-amd64, which run-in-emulator.sh boots in it. Both come
# through apt with a configuration of their own in the cache (the system's
# package sources, with their source packages too), so that apt checks
# them against the archive's signatures and the system's lists stay as
# they are.
#
# The cache is a folder outside the repository, so that every clone on the
# machine (CI's too) reuses one build: COLOUR_EMULATOR_CACHE, by default
# ~/.cache/colour-avx512-emulator. A build is kept under a name made from
# this script and the patches, so that a change to either builds anew.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${COLOUR_EMULATOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/colour-avx512-emulator}
# The version the patches were made for; where the archive no longer has
# it (a Debian update replaced it), the one it has now, to which the patches
# must still apply.
bochs_version=2.7+dfsg-4+deb12u1
key=$(cat "$0" "$here"/patches/*.patch | sha256sum | cut -c1-16)
folder=$cache/$key

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [ -x "$folder/bochs" ] && [ -f "$folder/vmlinuz" ]; then
  echo "$folder"
  exit 0
fi

for tool in dpkg-source patch make g++; do
  command -v $tool >/dev/null ||
    { echo "build-emulator.sh: no $tool (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# apt on its own lists, from the system's sources with deb-src added.
mkdir -p apt/parts apt/lists/partial apt/cache/archives/partial
: >apt/sources.list
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -e "$sources" ] || continue
  sed -E 's/^Types:.*/Types: deb deb-src/' "$sources" >"apt/parts/$(basename "$sources")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$list" ] || continue
  sed -n -E 's/^deb (.*)/deb \1\ndeb-src \1/p' "$list" >>apt/sources.list
done
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
             -o "Dir::Etc::SourceParts=$work/apt/parts"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
             -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" -qq update
if ! apt-cache "${apt_options[@]}" showsrc "bochs=$bochs_version" 2>/dev/null | grep -q '^Package: bochs$'; then
  offered=$(apt-cache "${apt_options[@]}" showsrc bochs 2>/dev/null | sed -n 's/^Version: //p' | head -n 1)
  [ -n "$offered" ] || { echo "build-emulator.sh: the package sources offer no bochs source package" >&2; exit 1; }
  echo "build-emulator.sh: Bochs $bochs_version is no longer offered; taking $offered" >&2
  bochs_version=$offered
fi
echo "build-emulator.sh: fetching Bochs $bochs_version and the kernel into $folder" >&2
mkdir source
(cd source && apt-get "${apt_options[@]}" -qq source --download-only "bochs=$bochs_version")
# dpkg-source checks the files against the .dsc, which apt checked against
# the archive's signed index (it cannot check the maintainer's signature
# without Debian's keyring, and says so in its log).
dpkg-source -x "source/bochs_$bochs_version.dsc" bochs >unpack.log 2>&1 || { cat unpack.log >&2; exit 1; }
for fix in "$here"/patches/*.patch; do
  patch -d bochs -p1 --quiet --forward <"$fix" ||
    { echo "build-emulator.sh: $(basename "$fix") does not apply to Bochs $bochs_version" >&2; exit 1; }
done

# The CPU of the AVX-512 models, x86-64 with AVX and EVEX, the PCI and ACPI
# of its PC (power-off ends the run), no display and no debugger.
(
  cd bochs
  ./configure --enable-x86-64 --enable-cpu-level=6 --enable-avx --enable-evex \
    --enable-all-optimizations --enable-pci --with-nogui --without-x --disable-plugins \
    --disable-debugger --disable-docbook >"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log" >&2; exit 1; }
  make -j"${JOBS:-$(nproc)}" bochs >"$work/make.log" 2>&1 || { tail -n 30 "$work/make.log" >&2; exit 1; }
)

# The kernel that linux-image-amd64 stands for, from its package.
kernel_package=$(apt-cache "${apt_options[@]}" depends linux-image-amd64 |
                 sed -n -E 's/^ *Depends: (linux-image-[0-9].*)$/\1/p' | head -n 1)
[ -n "$kernel_package" ] || { echo "build-emulator.sh: no kernel behind linux-image-amd64" >&2; exit 1; }
(cd source && apt-get "${apt_options[@]}" -qq download "$kernel_package")
dpkg-deb --fsys-tarfile source/"$kernel_package"_*.deb | tar -x --wildcards './boot/vmlinuz-*'

rm -rf "$folder.new"
mkdir "$folder.new"
cp bochs/bochs "$folder.new/bochs"
cp boot/vmlinuz-* "$folder.new/vmlinuz"
echo "$bochs_version with $(cd "$here/patches" && echo *.patch); $kernel_package" >"$folder.new/built-from"
mv "$folder.new" "$folder"
echo "$folder"
