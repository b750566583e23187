#!/bin/bash
# scripts/control against stand-ins of the simulator's control socket that
# answer each line, refuse one, or end the connection before every line has
# its reply: it prints the replies it got, names the refused and the
# unanswered lines on standard error and exits 1 for either.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
failed=0
bound=$(awk -v f="$("$ROOT/prc/test/support/test_timeout_scale")" 'BEGIN { print int(30 * f) }')
fail() { echo "FAIL: $*"; failed=1; }
state=$(mktemp -d "${TEST_STATE_ROOT:-/tmp}/control.XXXXXX") || exit 1
server=
stop_server() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
  server=
}
trap 'stop_server; rm -rf -- "$state"' EXIT
# "what the stand-in does with each connection|exit|stdout|stderr"
CASES=(
  'while read -r l; do echo ok; done|0|ok
ok|'
  'while read -r l; do if [ "$l" = status ]; then echo ok; else echo "error no such command"; fi; done|1|ok
error no such command|control: line 2 refused: get 0x800004 2'
  'exit 0|1||control: no reply to line 1 (status) or to any after it: the simulator'"'"'s connection ended'
  'read -r l; echo ok|1|ok|control: no reply to line 2 (get 0x800004 2) or to any after it: the simulator'"'"'s connection ended'
)
for c in "${CASES[@]}"; do
  IFS='|' read -r -d '' serve want_status want_out want_err <<<"$c"
  want_err=${want_err%$'\n'}
  rm -f "$state/usbio_sim.sock"
  (cd "$state" && exec socat UNIX-LISTEN:usbio_sim.sock,fork SYSTEM:"$serve") &
  server=$!
  for ((i = 0; i < bound * 100; i++)); do [ -S "$state/usbio_sim.sock" ] && break; sleep 0.01; done
  out=$("$ROOT/scripts/control" --state "$state" status 'get 0x800004 2' 2>"$state/err")
  status=$? err=$(<"$state/err")
  stop_server
  what="a stand-in that does '$serve'"
  ((status == want_status)) || fail "$what: exit $status, not $want_status"
  [ "$out" = "$want_out" ] || fail "$what: replies \"$out\", not \"$want_out\""
  [ "$err" = "$want_err" ] || fail "$what: \"$err\" on standard error, not \"$want_err\""
done
((failed)) || echo "scripts/control tells refused and unanswered lines by its exit and names them"
exit "$failed"
