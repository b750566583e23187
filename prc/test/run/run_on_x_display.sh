#!/bin/bash
# scripts/run on an X display of its own (Xvfb, with the cookie xvfb-run
# makes): the display program's one window must appear there, 1024x768 at
# (0, 0), named by the model. Runs the programs of the build in BUILD_DIR,
# with its state below TEST_STATE_ROOT (test_state gives it).
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null || { echo "no xvfb-run or xwininfo"; exit 77; }

if [ "${1:-}" != --on-display ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display
fi

export RUN_STATE_ROOT=${TEST_STATE_ROOT:-${TMPDIR:-/tmp}}
"$ROOT/scripts/run" &
run=$!
# Until the window is there, within a generous bound times the factor of
# prc/test/support/test_timeout_scale.
bound=$(awk -v s="$("$ROOT/prc/test/support/test_timeout_scale")" 'BEGIN { printf "%d", 240 * s }')
status=1
for _ in $(seq 1 "$bound"); do
  if xwininfo -root -children | grep -q '"KT3470".*1024x768+0+0'; then
    echo "run: the screen is on $DISPLAY"
    status=0
    break
  fi
  kill -0 "$run" 2>/dev/null || break
  sleep 1
done
[ "$status" -eq 0 ] || { echo "no window on $DISPLAY"; xwininfo -root -children; }
kill "$run" 2>/dev/null
wait "$run" 2>/dev/null
exit "$status"
