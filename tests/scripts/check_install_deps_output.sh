#!/usr/bin/env bash
# check_install_deps_output.sh <repository>
#
# What scripts/install-deps.sh shows and where apt's output goes, with
# stand-ins for dpkg-query (which says which packages are missing), apt-get
# (which prints dpkg's chatter, on stdout and stderr), id and sudo (which,
# like sudo, clears the environment). A copy of the script runs in a scratch
# repository, four times:
#   - nothing missing: it prints nothing and runs no apt-get;
#   - two packages of different purposes missing, as a normal user: one line
#     per purpose naming only its missing package, apt-get update and
#     install through sudo with DEBIAN_FRONTEND=noninteractive on apt-get's
#     side, and all of apt's output in build/logs/install-test.log, none of
#     it on the terminal;
#   - as root, the install fails: the end of the log (not its start) and
#     the log's name on the terminal, apt-get's status as the exit status;
#   - the build folder cannot be written: the log goes to a temporary file,
#     named on the terminal.
set -euo pipefail
repository=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stubs=$scratch/stubs
state=$scratch/state
mkdir -p "$stubs" "$state" "$scratch/repo/scripts" "$scratch/tmp"
cp "$repository/scripts/install-deps.sh" "$scratch/repo/scripts/"

# The stand-ins read their settings from files in $state, since sudo's
# stand-in, like sudo, passes no environment on.
cat >"$stubs/dpkg-query" <<EOF
#!/bin/sh
for package; do :; done
if grep -qx -- "\$package" "$state/absent" 2>/dev/null; then
  echo "dpkg-query: no packages found matching \$package" >&2
  exit 1
fi
printf 'install ok installed'
EOF
cat >"$stubs/apt-get" <<EOF
#!/bin/sh
echo "apt-get \$* DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}" >>"$state/calls"
i=1
while [ \$i -le 60 ]; do
  echo "chatter \$i of apt-get \$1"
  echo "Setting up package-\$i ..." >&2
  i=\$((i + 1))
done
[ "\$1" = install ] && echo "0 upgraded, 7 newly installed, 0 to remove and 0 not upgraded."
if grep -qx -- "\$1" "$state/fail" 2>/dev/null; then
  echo "E: the last words of a failing apt-get \$1" >&2
  exit 100
fi
exit 0
EOF
cat >"$stubs/id" <<EOF
#!/bin/sh
cat "$state/uid"
EOF
cat >"$stubs/sudo" <<EOF
#!/bin/sh
echo sudo >>"$state/calls"
exec env -i PATH="$stubs:/usr/bin:/bin" "\$@"
EOF
chmod +x "$stubs"/*

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run <purpose>: runs the copy in the scratch repository; sets output and
# status.
run() {
  : >"$state/calls"
  status=0
  output=$(cd "$scratch/repo" && PATH=$stubs:$PATH TMPDIR=$scratch/tmp \
             scripts/install-deps.sh "$1" 2>&1) || status=$?
}
log=$scratch/repo/build/logs/install-test.log

# Nothing missing.
: >"$state/absent"
: >"$state/fail"
echo 1000 >"$state/uid"
run test
[ "$status" -eq 0 ] || fail "nothing missing: exit status $status"
[ -z "$output" ] || fail "nothing missing, yet it printed: $output"
[ ! -s "$state/calls" ] || fail "nothing missing, yet it ran: $(cat "$state/calls")"

# Two packages missing, as a normal user.
printf 'zip\nwine64\n' >"$state/absent"
run test
[ "$status" -eq 0 ] || fail "install as a user: exit status $status; $output"
for package in zip wine64; do
  grep -q -E "^  for [^:]+: $package\$" <<<"$output" ||
    fail "no line for the purpose of $package in: $output"
done
lines=$(grep -c . <<<"$output")
[ "$lines" -eq 4 ] || fail "install as a user: $lines lines, not the 4 expected: $output"
grep -q 'build/logs/install-test.log' <<<"$output" || fail "the log is not named: $output"
grep -q -E 'chatter|Setting up' <<<"$output" && fail "apt's output on the terminal: $output"
grep -q -x 'Installed (apt-get: 0 upgraded, 7 newly installed, 0 to remove and 0 not upgraded.)' \
  <<<"$output" ||
  fail "apt-get's count of packages not shown: $output"
expected="sudo
apt-get update DEBIAN_FRONTEND=noninteractive
sudo
apt-get install -y --no-install-recommends zip wine64 DEBIAN_FRONTEND=noninteractive"
[ "$(cat "$state/calls")" = "$expected" ] ||
  fail "apt-get ran as: $(cat "$state/calls"); expected: $expected"
[ "$(grep -c -E '^chatter [0-9]+ of apt-get (update|install)$' "$log")" -eq 120 ] &&
  [ "$(grep -c '^Setting up package-' "$log")" -eq 120 ] ||
  fail "the log lacks apt's stdout or stderr"

# As root, the install fails.
printf 'zip\n' >"$state/absent"
echo install >"$state/fail"
echo 0 >"$state/uid"
run test
[ "$status" -eq 100 ] || fail "a failing install: exit status $status, not apt-get's 100"
grep -q 'sudo' "$state/calls" && fail "sudo ran as root"
grep -q 'E: the last words of a failing apt-get install' <<<"$output" ||
  fail "a failing install's last line is not shown: $output"
grep -q 'chatter 60 of apt-get install' <<<"$output" || fail "the log's end is not shown: $output"
grep -q 'chatter 1 of apt-get install' <<<"$output" && fail "all of the log is shown: $output"
grep -q 'build/logs/install-test.log' <<<"$output" || fail "a failing install names no log: $output"
grep -q 'Installed' <<<"$output" && fail "a failing install says installed: $output"

# The build folder cannot be written: a file stands in its place.
rm -rf "$scratch/repo/build"
: >"$scratch/repo/build"
: >"$state/fail"
run test
[ "$status" -eq 0 ] || fail "without a build folder: exit status $status; $output"
temporary=$(find "$scratch/tmp" -name 'install-test.*.log')
[ -n "$temporary" ] && grep -q "$temporary" <<<"$output" ||
  fail "without a build folder, no temporary log named: $output"
[ -n "$temporary" ] && grep -q 'chatter 1 of apt-get install' "$temporary" ||
  fail "the temporary log lacks apt's output"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps.sh: one line per purpose, apt's output in the log, a failing install's end shown"
