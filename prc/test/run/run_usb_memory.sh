#!/bin/bash
# A fresh scripts/run on an X display of its own (Xvfb): the USB memory the
# sandbox starts with reaches c_core as an insert event once it runs, so its
# folders are there, and the first USB MEM STORE from the keyboard (capture
# mode, REFRESH, USB MEM STORE) writes its BMP and BSG.  Runs the programs of
# the build in BUILD_DIR, with its state below TEST_STATE_ROOT (test_state
# gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
on_own_x_display "$@"
state=$RUN_STATE_ROOT/fresh

start_run "$RUN_STATE_ROOT/run.out"
wait_for 300 xdotool search --onlyvisible --name KT3470 || fail "no window on $DISPLAY"
wait_for 60 grep -q "USB-MEM MAX  = 1001952 kB" "$state/log/c_core.log" || fail "no USB memory event reached c_core"
for folder in BMP PST DUMP LOG LOUDNESS; do
  [ -d "$state/mnt/ext/$folder" ] || fail "no $folder folder on the USB memory: $(ls "$state/mnt/ext")"
done
# Capture mode, REFRESH (the capture), USB MEM STORE.
xdotool mousemove 512 384 key b F3 F6
wait_for 300 grep -q "USB FILE WRITE" "$state/log/c_core.log" || fail "the store did not end"
grep -q "\*\*\* USB FILE WRITE COMPLETE \*\*\*" "$state/log/c_core.log" || fail "the store failed"
compgen -G "$state/mnt/ext/BMP/[0-9]*.bmp" >/dev/null && compgen -G "$state/mnt/ext/BMP/[0-9]*.bsg" >/dev/null ||
  fail "no BMP and BSG stored: $(ls "$state/mnt/ext/BMP")"
stop_run
echo "the first store of a fresh run writes its files"
