#!/bin/bash
# A run with a one-line scenario per unit kind (as the README suggests to try
# one), all at once: the unit is found in slot 0 and the terminal shows
# nothing but the run's own lines, beside another run that holds the remote
# port (each says so and tries the next).  Runs the programs of the build in BUILD_DIR.
set -uo pipefail
unset DISPLAY
. "$(dirname "$0")/run_support.sh"

# Another run's remote forwarder, whose sandbox is not up yet, on the port
# these runs are given: they must see the port taken without connecting to
# it (a connection would make that forwarder report an error).
own_remote_port
(cd "$RUN_STATE_ROOT" && exec socat "TCP-LISTEN:$REMOTE_PORT,bind=127.0.0.1,reuseaddr,fork" UNIX-CONNECT:none.sock) \
  2>"$RUN_STATE_ROOT/other.log" &
other=$!
trap 'kill "$other" 2>/dev/null' EXIT
for ((i = 0; i < 600; i++)); do port_taken "$REMOTE_PORT" && break; nap 0.1; done
port_taken "$REMOTE_PORT" || fail "the other forwarder did not start"

# The runs go on at once, each in a state folder and process group of its
# own: each waits for its own instrument, not for the others'.
kinds=(mpeg composite 3g-sdi audio-7 eye eye-9 3g-eye)
declare -A runs=()
for kind in "${kinds[@]}"; do
  mkdir -p "$RUN_STATE_ROOT/$kind"
  echo "slot 0 $kind" >"$RUN_STATE_ROOT/$kind.scn"
  SCENARIO=$RUN_STATE_ROOT/$kind.scn setsid "$ROOT/scripts/run" --state "$RUN_STATE_ROOT/$kind" \
    >"$RUN_STATE_ROOT/$kind.out" 2>&1 &
  runs[$kind]=$!
done
trap 'kill "$other" 2>/dev/null; for r in "${runs[@]}"; do end_run "$r"; done' EXIT
for kind in "${kinds[@]}"; do
  state=$RUN_STATE_ROOT/$kind run=${runs[$kind]} run_out=$RUN_STATE_ROOT/$kind.out
  wait_for 300 has_line "^run: the instrument runs" "$run_out" || fail "$kind: the instrument did not start: $(cat "$run_out")"
  grep -q "c_core_get_id_ver : Slot-1 detect." "$state/log/c_core.log" || fail "$kind: no unit in slot 0"
done
for kind in "${kinds[@]}"; do
  run=${runs[$kind]} run_out=$RUN_STATE_ROOT/$kind.out
  # Each ends as Ctrl-C ends it (as stop_run checks; the registrations once all have ended).
  status=0
  end_run "$run"
  wait "$run" 2>/dev/null || status=$?
  run=  # waited for: its id may be another process's now
  unset "runs[$kind]"
  ((status == 130)) && [ "$(tail -n 1 "$run_out")" = "run: stopped" ] ||
    fail "$kind: the run did not end with \"run: stopped\" (exit $status): $(tail -n 3 "$run_out")"
  others=$(grep -v '^run: ' "$run_out")
  [ -z "$others" ] || fail "$kind: $others"
  grep -q "^run: 127.0.0.1:$REMOTE_PORT is taken (REMOTE_PORT); trying 127.0.0.1:$((REMOTE_PORT + 1))$" "$run_out" ||
    fail "$kind: the taken port not told"
done
! compgen -G "$RUN_STATE_ROOT/active/*" >/dev/null || fail "a run left its registration"
[ ! -s "$RUN_STATE_ROOT/other.log" ] || fail "a run connected to the other run's port: $(cat "$RUN_STATE_ROOT/other.log")"
echo "every unit kind starts without a line but the run's own"
