# Sourced by the tests of scripts/run: one run at a time in the state
# folder $state (below TEST_STATE_ROOT, which test_state gives), in a process
# group of its own so that it ends as Ctrl-C would end it.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
export RUN_STATE_ROOT=${TEST_STATE_ROOT:-$(mktemp -d)}
state=$RUN_STATE_ROOT/kept
scale=$("$ROOT/prc/test/support/test_timeout_scale")
# c_core's bounds on the simulator's answers grow by the same factor, as in
# the tests that start c_core themselves.
export C_CORE_REPLY_SCALE=${C_CORE_REPLY_SCALE:-$scale}
# The launcher's pauses (nap), which start no process.
. "$ROOT/scripts/lib/runs.sh"
nap_fifo "$RUN_STATE_ROOT/nap.fifo"
# TERM to run $1's process group, as Ctrl-C would end it; to the run itself
# while it has not made its group yet (a test that fails right after the
# start), so that no run goes on after its test.
end_run() { kill -TERM -- -"$1" 2>/dev/null || kill -TERM "$1" 2>/dev/null; }
fail() { echo "FAIL: $*"; [ -z "${run:-}" ] || end_run "$run"; exit 1; }

# Until "$@" succeeds, within $1 seconds times the factor, while the run lives.
wait_for() {
  local tenths
  tenths=$(awk -v t="$1" -v s="$scale" 'BEGIN { printf "%d", t * s * 10 }')
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$run" 2>/dev/null || return 1
    nap 0.1
  done
  return 1
}

# Whether file $2 has a line that the extended regular expression $1
# matches: a look that starts no process, for a small file looked at often.
has_line() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line =~ $1 ]] && return 0
  done <"$2"
  return 1
}

# Gives the runs a remote port of their own, one no host socket listens on,
# below the host's range of ports for outgoing connections
# (ip_local_port_range), which no connection of the suite's clients takes.
own_remote_port() {
  local low from _
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range
  from=$((low > 21024 ? low - 20000 : 1024))
  export REMOTE_PORT
  until REMOTE_PORT=$((from + RANDOM % (low - from))) && ! port_taken "$REMOTE_PORT"; do :; done
}

# Starts a run (ARGS after --state), its terminal output into $1, and waits
# until it says that the instrument runs.
start_run() {
  local out=$1
  shift
  # Emptied here, before the wait looks: the background job's own redirection
  # may come later, and the last run's ready line must not pass for this one's.
  : >"$out"
  setsid "$ROOT/scripts/run" --state "$state" "$@" >"$out" 2>&1 &
  run=$! run_out=$out
  wait_for 300 has_line "^run: the instrument runs" "$out" ||
    fail "the instrument did not start: $(cat "$out")"
}
# Ends the run as Ctrl-C would (TERM to its process group): it ends with
# the line "run: stopped" and leaves no registration behind.
stop_run() {
  local status=0
  end_run "$run"
  wait "$run" 2>/dev/null || status=$?
  run=  # waited for: its id may be another process's now
  ((status == 130)) && [ "$(tail -n 1 "$run_out")" = "run: stopped" ] ||
    fail "the run did not end with \"run: stopped\" (exit $status): $(tail -n 3 "$run_out")"
  ! compgen -G "$RUN_STATE_ROOT/active/*" >/dev/null || fail "the run left its registration"
}

# Remote command lines ($@), through the remote command port inside the
# run's sandbox (REMOTE_PORT there too), after REMOTE:REPLY ON (whose reply
# is left out): their replies, one a line, without the CR.
remote() {
  printf '%s\n' "REMOTE:REPLY ON" "$@" | "$ROOT/scripts/shell" --state "$state" nc -N 127.0.0.1 "${REMOTE_PORT:-10005}" |
    tail -n +2 | tr -d '\r'
}

# A test that drives its run from the keyboard starts again on an X display
# of its own (Xvfb): called first, with the script's arguments.
on_own_x_display() {
  for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null || { echo "no $tool"; exit 77; }
  done
  [ "${1:-}" = --on-display ] || exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display
}

# A test that mounts file systems of its own (a small tmpfs) does so in a
# mount namespace of its own, gone with it: called first, with the script's
# arguments.
in_own_mounts() {
  [ "${1:-}" = --own-mounts ] || exec unshare --mount --propagation private "$0" --own-mounts
}
