#!/usr/bin/env bash
# run-under-wine.sh <prefix-dir> <program.exe> [args...]
#
# Runs a Windows program of the build under Wine, in a Wine prefix of the
# build's own (made on first use), with no display, no debug output and
# without Wine's offers to install its .NET and HTML engines. A Wine that
# cannot start is a failure, never a skip.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
export WINEARCH=win64
wine=${WINE64:-/usr/lib/wine/wine64}
server=${wine%/*}/wineserver
if [ ! -x "$wine" ]; then
  echo "cannot start Wine: $wine is missing (scripts/install-deps.sh installs wine64)" >&2
  exit 1
fi

# Tests run in parallel: one of them makes the prefix, the others wait.
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 9>&- || {
    echo "cannot start Wine: wineboot failed in $WINEPREFIX" >&2
    exit 1
  }
  "$server" -w 2>/dev/null 9>&- || true
fi
# One Wine server for the whole test run, kept for 15 seconds after its last
# program ends, rather than one started and stopped between tests. When this
# call starts it, it also starts Wine's own background programs, with their
# output away from this program's: they live as long as the server, and
# whoever reads the program's output (CTest) would wait for them.
if "$server" -p15 >/dev/null 2>&1 9>&-; then
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
fi
flock -u 9
exec 9>&-

status=0
"$wine" "$@" || status=$?
# Wine says nothing when it cannot run the program at all.
[ $status = 0 ] || echo "run-under-wine.sh: $* ended with status $status" >&2
exit $status
