#!/bin/bash
# scripts/run with no X display runs the instrument on an X server of its
# own: the STATUS key that a remote command asks for reaches the display
# program, so that a status-page query, refused before, is answered; and a
# screen capture (MAKE CAPTURE) holds the status page's soft keys that the
# display program draws.  Runs the programs of the build in BUILD_DIR.
set -uo pipefail
unset DISPLAY
. "$(dirname "$0")/run_support.sh"

start_run "$RUN_STATE_ROOT/run.out"
grep -q "^run: no X display: the instrument's screen is an Xvfb of its own" "$RUN_STATE_ROOT/run.out" ||
  fail "the run does not say where its screen is: $(cat "$RUN_STATE_ROOT/run.out")"
grep -q "usbkey_sim: keys go to the X display :0" "$state/log/usbkey_sim.log" || fail "the key program has no display"

# The screen capture that MAKE CAPTURE stores in /tmp/cap_mpx.bmp, copied to
# $1 in the state folder.
capture() {
  rm -f "$state/tmp/cap_mpx.bmp"
  [ "$(remote "MAKE CAPTURE")" = OK ] || fail "MAKE CAPTURE was refused"
  [ -s "$state/tmp/cap_mpx.bmp" ] || fail "no screen capture stored"
  cp "$state/tmp/cap_mpx.bmp" "$state/$1"
}
# The pixels that differ between the soft-key rows of two captures.
softkeys_differ() {
  compare -metric AE -crop 1024x88+0+680 "$state/$1" "$state/$2" null: 2>&1
}

[ "$(remote "MODE WFM" "STATUS:DUMP:MODE ?")" = $'OK\nERR 3' ] ||
  fail "the status-page query is not refused in the waveform mode: $(remote "MODE WFM" "STATUS:DUMP:MODE ?")"
capture wfm1.bmp
capture wfm2.bmp
replies=$(remote "STATUS" "MODE ?" "STATUS:DUMP:MODE ?")
[[ $replies =~ ^OK$'\n'STATUS$'\n'(RUN|HOLD|FRM_CAP)$ ]] || fail "after STATUS: $replies"
capture status.bmp
# The status page's soft keys (EVENT LOG, ...) in place of the waveform's.
[ "$(softkeys_differ wfm1.bmp wfm2.bmp)" = 0 ] || fail "two captures of one screen differ"
(($(softkeys_differ wfm1.bmp status.bmp) > 1000)) || fail "the capture does not show the status page's soft keys"
stop_run
echo "the instrument without a display answers and draws as on a screen"
