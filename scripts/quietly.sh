# quietly <log> <command...>: runs the command with its output appended to
# the log; when it fails, shows the end of the log and exits with its status.
# Sourced by the scripts that build on a user's behalf.
quietly() {
  local log=$1 status=0
  shift
  mkdir -p "$(dirname "$log")"
  "$@" >>"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    echo "Failed: $* (the end of $log follows)" >&2
    tail -n 40 "$log" >&2
    exit $status
  fi
}
