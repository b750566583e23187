#!/bin/bash
# scripts/run --state DIR twice on an X display of its own (Xvfb): a preset
# stored from the keyboard in the first run (MEMORY, then STORE) and the
# battery-backed memory are there in the second, which (--all) shows every
# program's lines on the terminal; each program's output is in DIR/log, and
# the first run's stays in DIR/log.previous.
# Runs the programs of the build in BUILD_DIR, with its state below
# TEST_STATE_ROOT (test_state gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
on_own_x_display "$@"

start_run "$RUN_STATE_ROOT/first.out"
wait_for 300 xdotool search --onlyvisible --name KT3470 || fail "no window on $DISPLAY"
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
    (cd "$state" && python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$sock")
done

first_log=$(cat "$state/log/c_core.log")
start_run "$RUN_STATE_ROOT/second.out" --all
wait_for 300 xdotool search --onlyvisible --name KT3470 || fail "no window on $DISPLAY"
[ "$(cat "$state/log.previous/c_core.log")" = "$first_log" ] || fail "the first run's log of c_core is not in log.previous/"
[ -f "$preset" ] && [ "$(md5sum <"$preset")" = "$stored" ] || fail "the preset $preset did not survive"
# The start-up of a fresh store loads the default set before the unit scan.
default=$(grep -n -m1 "^c_core: c_core_default_set\[START\]" "$RUN_STATE_ROOT/second.out" | cut -d: -f1)
scan=$(grep -n -m1 "^c_core: c_core_get_id_ver" "$RUN_STATE_ROOT/second.out" | cut -d: -f1)
[ -n "$scan" ] || fail "no unit scan in the second run"
[ -z "$default" ] || ((default > scan)) || fail "c_core did not find its battery-backed memory again"
grep -q "^c_core:RUN MAIN LOOP." "$RUN_STATE_ROOT/second.out" || fail "--all does not show c_core's lines"
# A line that names its program already is shown without a second name.
! grep -E "^(c_core|usbio_sim|remote_sim|snmp_trap): \1:" "$RUN_STATE_ROOT/second.out" || fail "doubled program names"
stop_run
echo "the preset and the battery-backed memory survive"
