#!/bin/bash
# A fresh scripts/run on an X display of its own (Xvfb), the demo instrument
# with the loudness unit (type 7) in slot 1: the USB memory the sandbox
# starts with reaches c_core as an insert event once it runs, so its folders
# are there; the first USB MEM STORE from the keyboard (capture mode,
# REFRESH, USB MEM STORE) writes its BMP and BSG; and the first loudness
# STORE (unit 2 in the audio mode, the loudness page, the measurement while
# the unit plays a 1 kHz tone, then LOUDNESS SETUP, USB MEMORY and STORE)
# writes the loudness log and the report of that measurement.  Runs the
# programs of the build in BUILD_DIR, with its state below TEST_STATE_ROOT
# (test_state gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
on_own_x_display "$@"
state=$RUN_STATE_ROOT/fresh

scenario=$RUN_STATE_ROOT/loudness.scn
sed 's/^slot 1 audio$/slot 1 audio-7/' "$ROOT/prc/src/sim/usbio_sim/scenarios/demo.scn" >"$scenario"
grep -q "^slot 1 audio-7$" "$scenario" || fail "the demo scenario has no audio unit in slot 1"
SCENARIO=$scenario start_run "$RUN_STATE_ROOT/run.out"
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

# Unit 2 in the audio mode; its loudness page and the measurement (remote
# commands: the display program reads the parameters again once c_core has
# the page).
on_unit_2() { [ "$(remote "INPUT:UNIT ?" "MODE ?")" = $'2\nAUDIO' ]; }
reads() { grep -c "GUI: Get Parameter \[END\]" "$state/log/c_screen.log"; }
read_again() { (($(reads) > before)); }
measuring() { [ "$(remote "AUDIO:LOUD:MEASURE 2 ?")" = ON ]; }
loudness() { "$ROOT/scripts/control" --state "$state" "loudness 1 $1" | tr -dc 0-9; }
# 400 ms blocks every 100 ms of the 5 s, all read by c_core.
tone_played() { (($(loudness blocks) >= 47 && $(loudness pending) == 0)); }
xdotool key 2 a
wait_for 60 on_unit_2 || fail "window 1 is not on unit 2 in the audio mode: $(remote "INPUT:UNIT ?" "MODE ?")"
before=$(reads)
[ "$(remote "AUDIO:DISPLAY_MODE_8 LOUDNESS")" = OK ] || fail "the loudness page was refused"
wait_for 60 read_again || fail "the display program did not take the loudness page"
[ "$(remote "AUDIO:LOUD:MEASURE 2 ON")" = OK ] || fail "the measurement was refused"
# The unit plays 5 s of a 1 kHz tone at -20 dBFS on both channels, whose
# loudness is -20.0 LKFS (BS.1770: -0.691 + 10 log10(2 x 0.005) + 0.69 dB
# of K-weighting at 1 kHz).
python3 - "$state/tmp/tone.wav" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], 'wb')
w.setnchannels(2)
w.setsampwidth(2)
w.setframerate(48000)
s = [int(3277 * math.sin(2 * math.pi * 1000 * i / 48000)) for i in range(48)]
w.writeframes(b''.join(struct.pack('<hh', v, v) for v in s) * 5000)
w.close()
PY
wait_for 60 measuring || fail "the measurement did not start: $(remote "AUDIO:LOUD:MEASURE 2 ?")"
[ "$("$ROOT/scripts/control" --state "$state" "loudness 1 wav /tmp/tone.wav")" = ok ] || fail "the unit did not take the tone"
wait_for 120 tone_played ||
  fail "the unit delivered $(loudness blocks) blocks of the tone, $(loudness pending) of them unread"
# LOUDNESS SETUP, USB MEMORY, STORE: the chart stops and c_core writes both
# files.
xdotool key F4 F6 F2
loud=$state/mnt/ext/LOUDNESS
wait_for 120 test -s "$loud/LOUDNESS.TXT" || fail "no loudness files stored: $(ls "$loud" "$state/mnt/ext/LOG")"
[ "$(ls "$loud")" = $'LOUDNESS.CSV\nLOUDNESS.TXT' ] || fail "other loudness files: $(ls "$loud")"
# The log: one line a block, "time,timecode,loudness" ended by CR LF.
lines=$(wc -l <"$loud/LOUDNESS.CSV")
((lines >= 47)) || fail "the log holds $lines blocks: $(cat "$loud/LOUDNESS.CSV")"
bad=$(grep -cvE $'^[0-2][0-9]:[0-5][0-9]:[0-5][0-9],([0-9]{2}:[0-9]{2}:[0-9]{2}|--------),-20\\.0\r$' "$loud/LOUDNESS.CSV")
((bad == 0)) || fail "$bad log lines are no blocks of the tone: $(head -3 "$loud/LOUDNESS.CSV")"
# The report: its heading names the log, its result is the tone's.
[ "$(head -n 1 "$loud/LOUDNESS.TXT")" = $' LOUDNESS.CSV   << SETTING DATA and RESULT >>\r' ] ||
  fail "the report's heading: $(head -n 1 "$loud/LOUDNESS.TXT")"
for line in "  LOUDNESS SETTING" "   MEASURE MODE   :  ARIB" "   CHANNEL MODE   :  STEREO" \
  "     MAIN   LOUDNESS :  -20.0 LKFS  /   4.0 LU  [ NG ]"; do
  grep -qxF "$line"$'\r' "$loud/LOUDNESS.TXT" || fail "the report has no line \"$line\": $(cat "$loud/LOUDNESS.TXT")"
done
stop_run
echo "the first stores of a fresh run write their files"
