#!/usr/bin/env bash
# run-in-emulator.sh <results> -- <name> <program> [args...] [-- <name> <program> [args...]]...
#
# Runs x86-64 Linux programs of the build on an emulated CPU with AVX-512,
# all of them in one boot: Bochs (build-emulator.sh) with its Skylake-X
# model boots Debian's kernel from a CD that holds an initramfs with the
# programs, the libraries they load, a static busybox and an init that
# runs them one after another. The init writes each program's output and
# exit status to the second serial port, which Bochs writes to a file (the
# kernel's messages go to the first); power-off ends the emulator.
#
# Leaves <results>/<name>.log (the program's output) and
# <results>/<name>.status (its exit status) for each program, and the
# emulated machine's console in <results>/console.log. Fails when the
# machine did not run every program to the end (each program's own result
# is for emulated-result.sh to report); COLOUR_EMULATOR_TIMEOUT bounds the
# run (seconds, default 3600).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
results=$1
shift
[ "${1:-}" = "--" ] || { echo "usage: $0 <results> -- <name> <program> [args...] ..." >&2; exit 2; }

for tool in busybox cpio genisoimage; do
  command -v $tool >/dev/null ||
    { echo "run-in-emulator.sh: no $tool (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done
for file in /usr/share/bochs/BIOS-bochs-latest /usr/share/vgabios/vgabios.bin \
  /usr/lib/ISOLINUX/isolinux.bin /usr/lib/syslinux/modules/bios/ldlinux.c32; do
  [ -f "$file" ] ||
    { echo "run-in-emulator.sh: no $file (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done
emulator=$("$here/build-emulator.sh")

rm -rf "$results"
mkdir -p "$results"
results=$(cd "$results" && pwd)
work=$results/machine
mkdir -p "$work/root/bin" "$work/root/prog" "$work/root/proc" "$work/root/dev" "$work/cd/isolinux"
root=$work/root

# A program and every library its loader maps, at their own paths.
add_program() {
  cp "$1" "$root/prog/"
  local library
  for library in $(ldd "$1" | grep -o '/[^ ]*' || true); do
    mkdir -p "$root$(dirname "$library")"
    cp -L "$library" "$root$library"
  done
}

quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

cp "$(command -v busybox)" "$root/bin/busybox"
for applet in sh mount stty sleep poweroff; do ln -s busybox "$root/bin/$applet"; done
{
  echo '#!/bin/sh'
  echo 'mount -t proc proc /proc'
  echo 'mount -t devtmpfs dev /dev'
  echo 'stty -F /dev/ttyS1 115200 raw'
  echo 'exec >/dev/ttyS1 2>&1 </dev/null'
  echo 'cd /prog'
  echo 'export GTEST_COLOR=no'
} >"$root/init"
names=()
while [ $# -gt 0 ]; do
  shift  # the --
  name=$1 program=$2
  shift 2
  add_program "$program"
  names+=("$name")
  line="./$(basename "$program")"
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    line+=" $(quote "$1")"
    shift
  done
  printf 'echo "=== run %s"\n%s\necho "=== status %s $?"\n' "$name" "$line" "$name" >>"$root/init"
done
# The end marker, then time for the serial port to send it.
printf 'echo "=== end"\nsleep 2\npoweroff -f\n' >>"$root/init"
chmod +x "$root/init"

(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/cd/isolinux/initrd.gz"
cp "$emulator/vmlinuz" "$work/cd/isolinux/vmlinuz"
cp /usr/lib/ISOLINUX/isolinux.bin /usr/lib/syslinux/modules/bios/ldlinux.c32 "$work/cd/isolinux/"
cat >"$work/cd/isolinux/isolinux.cfg" <<'EOF'
default linux
prompt 0
label linux
  kernel vmlinuz
  append initrd=initrd.gz console=ttyS0 quiet panic=-1
EOF
genisoimage -quiet -o "$work/cd.iso" -b isolinux/isolinux.bin -c isolinux/boot.cat \
  -no-emul-boot -boot-load-size 4 -boot-info-table "$work/cd"

# Time in the machine runs by its instruction count (sync=none), so that
# the run is the same however loaded the host is.
cat >"$work/bochsrc" <<EOF
megs: 1024
cpu: model=corei7_skylake_x, count=1, ips=200000000
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
display_library: nogui
ata0: enabled=1, ioaddr1=0x1f0, ioaddr2=0x3f0, irq=14
ata0-master: type=cdrom, path=$work/cd.iso, status=inserted
boot: cdrom
com1: enabled=1, mode=file, dev=$results/console.log
com2: enabled=1, mode=file, dev=$work/serial.log
clock: sync=none, time0=local
log: $work/bochs.log
panic: action=fatal
error: action=report
info: action=ignore
debug: action=ignore
EOF
: >"$work/serial.log"
timeout "${COLOUR_EMULATOR_TIMEOUT:-3600}" "$emulator/bochs" -q -f "$work/bochsrc" \
  >"$work/bochs.out" 2>&1 </dev/null || true

# Each program's output and status, from the markers.
for name in "${names[@]}"; do
  sed -n "/^=== run $name\$/,/^=== status $name /p" "$work/serial.log" | sed '1d;$d' \
    >"$results/$name.log"
  sed -n -E "s/^=== status $name ([0-9]+)\$/\1/p" "$work/serial.log" >"$results/$name.status"
done
if ! grep -q '^=== end$' "$work/serial.log"; then
  echo "run-in-emulator.sh: the emulated machine stopped before its last program; its console:"
  tail -n 30 "$results/console.log" || true
  echo "--- and the emulator's own output:"
  tail -n 10 "$work/bochs.out" || true
  exit 1
fi
for name in "${names[@]}"; do
  echo "$name: exit status $(cat "$results/$name.status") under the emulator"
done
