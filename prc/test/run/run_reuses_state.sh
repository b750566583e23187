#!/bin/bash
# scripts/run --state DIR twice on an X display of its own (Xvfb): a preset
# stored from the keyboard in the first run (MEMORY, then STORE) and the
# battery-backed memory are there in the second, which (--all) shows every
# program's lines on the terminal; each program's output is in DIR/log.
# Runs the programs of the build in BUILD_DIR, with its state below
# TEST_STATE_ROOT (test_state gives it).
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
. "$ROOT/prc/test/run/run_support.sh"
state=$RUN_STATE_ROOT/kept

# Starts a run in a process group of its own (so that it can be ended as
# Ctrl-C would), its terminal output into $1.
start_run() {
  local out=$1
  shift
  # The start line the wait looks for must be this run's, not the last one's.
  rm -f "$state/log/c_screen.log"
  setsid "$ROOT/scripts/run" --state "$state" "$@" >"$out" 2>&1 &
  run=$!
  wait_for 300 grep -q "GUI: Get Parameter \[END\]" "$state/log/c_screen.log" ||
    fail "the display program did not start: $(cat "$out")"
  wait_for 300 xdotool search --onlyvisible --name KT3470 || fail "no window on $DISPLAY"
}
stop_run() {
  kill -TERM -- -"$run" 2>/dev/null
  wait "$run" 2>/dev/null
}

start_run "$RUN_STATE_ROOT/first.out"
xdotool mousemove 512 384 key g F2  # MEMORY, then STORE on the selected row
wait_for 300 compgen -G "$state/mnt/pst/PST/*.ktg" || fail "no preset stored: $(ls -R "$state/mnt/pst")"
preset=$(compgen -G "$state/mnt/pst/PST/*.ktg" | head -1)
stored=$(md5sum <"$preset")
for program in usbio_sim c_core c_usbio_o c_usbio_i c_usbpanel usbkey_sim c_screen; do
  [ -e "$state/log/$program.log" ] || fail "no log of $program"
done
grep -q "c_core:RUN MAIN LOOP." "$state/log/c_core.log" || fail "c_core's lines are not in its log"
! grep -q "c_core:RUN MAIN LOOP." "$RUN_STATE_ROOT/first.out" || fail "c_core's ordinary lines reach the terminal"
stop_run
# A run killed outright leaves its sockets in the folder; the next replaces them.
for sock in remote.sock web.sock; do
  [ -S "$state/$sock" ] ||
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$state/$sock"
done

start_run "$RUN_STATE_ROOT/second.out" --all
[ -f "$preset" ] && [ "$(md5sum <"$preset")" = "$stored" ] || fail "the preset $preset did not survive"
# The start-up of a fresh store loads the default set before the unit scan.
default=$(grep -n -m1 "^c_core: c_core_default_set\[START\]" "$RUN_STATE_ROOT/second.out" | cut -d: -f1)
scan=$(grep -n -m1 "^c_core: c_core_get_id_ver" "$RUN_STATE_ROOT/second.out" | cut -d: -f1)
[ -n "$scan" ] || fail "no unit scan in the second run"
[ -z "$default" ] || ((default > scan)) || fail "c_core did not find its battery-backed memory again"
grep -q "^c_core: c_core:RUN MAIN LOOP." "$RUN_STATE_ROOT/second.out" || fail "--all does not show c_core's lines"
stop_run
echo "the preset and the battery-backed memory survive"
