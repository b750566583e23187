#!/bin/bash
# A run with a one-line scenario per unit kind (as the README suggests to try
# one): the unit is found in slot 0 and the terminal shows nothing but the
# run's own lines, beside another run that holds the remote port.  Runs the programs of the build in BUILD_DIR.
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

for kind in mpeg composite 3g-sdi audio-7 eye eye-9 3g-eye; do
  state=$RUN_STATE_ROOT/$kind
  mkdir -p "$state"
  echo "slot 0 $kind" >"$RUN_STATE_ROOT/$kind.scn"
  SCENARIO=$RUN_STATE_ROOT/$kind.scn start_run "$RUN_STATE_ROOT/$kind.out"
  grep -q "c_core_get_id_ver : Slot-1 detect." "$state/log/c_core.log" || fail "$kind: no unit in slot 0"
  stop_run
  others=$(grep -v '^run: ' "$RUN_STATE_ROOT/$kind.out")
  [ -z "$others" ] || fail "$kind: $others"
  grep -q "^run: 127.0.0.1:$REMOTE_PORT is taken; no remote command port$" "$RUN_STATE_ROOT/$kind.out" ||
    fail "$kind: the taken port not told"
done
[ ! -s "$RUN_STATE_ROOT/other.log" ] || fail "a run connected to the other run's port: $(cat "$RUN_STATE_ROOT/other.log")"
echo "every unit kind starts without a line but the run's own"
