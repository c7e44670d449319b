#!/usr/bin/env bash
# run-under-qemu.sh <sysroot> <program> [args...]
#
# Runs a 64-bit Arm Linux program of the build under qemu-aarch64 (Debian's
# qemu-user), which finds the program's loader and C library in <sysroot>
# (the cross compiler's /usr/aarch64-linux-gnu). A qemu that is missing or
# cannot start the program is a failure, never a skip.
set -euo pipefail
sysroot=$1
shift
qemu=${QEMU_AARCH64:-$(command -v qemu-aarch64 || true)}
if [ -z "$qemu" ] || [ ! -x "$qemu" ]; then
  echo "cannot start qemu-aarch64: not found (scripts/install-deps.sh installs qemu-user)" >&2
  exit 1
fi
if [ ! -e "$sysroot/lib/ld-linux-aarch64.so.1" ]; then
  echo "cannot run Arm programs: no loader in $sysroot/lib (install g++-aarch64-linux-gnu)" >&2
  exit 1
fi
status=0
"$qemu" -L "$sysroot" "$@" || status=$?
[ $status = 0 ] || echo "run-under-qemu.sh: $* ended with status $status" >&2
exit $status
