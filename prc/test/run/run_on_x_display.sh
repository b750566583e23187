#!/bin/bash
# scripts/run on an X display of its own (Xvfb, with the cookie xvfb-run
# makes): the display program's one window must appear there, 1024x768 at
# (0, 0), named by the model. Runs the programs of the build in BUILD_DIR.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null || { echo "no xvfb-run or xwininfo"; exit 77; }

if [ "${1:-}" != --on-display ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display
fi

"$ROOT/scripts/run" &
run=$!
status=1
for _ in $(seq 1 120); do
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
