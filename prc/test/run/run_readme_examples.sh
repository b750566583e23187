#!/bin/bash
# The README's command-line examples that need no screen, run as written
# against a fresh run of the demo (scripts/run --state, no X display: its
# own Xvfb), each with the result the README states: scripts/control's
# examples, the remote commands on the host's port, the web page and its
# whole-screen picture on the host's web port, the caption file command, the
# off-screen screen shot and the test list; and the run's own X server where
# there is no display.  (The inside-the-sandbox lines
# are run_shell_lines.sh's, --help is help_answers.sh's.)  Runs the programs
# of the build in BUILD_DIR.
set -uo pipefail
unset DISPLAY
. "$(dirname "$0")/run_support.sh"
cd "$ROOT" || exit 1
own_remote_port
export WEB_PORT
until WEB_PORT=$((20000 + RANDOM % 20000)) && ! port_taken "$WEB_PORT" && ((WEB_PORT != REMOTE_PORT)); do :; done
control() { "$ROOT/scripts/control" --state "$state" "$@"; }
# Lines to the host's remote port, as `nc 127.0.0.1 10005` sends them: the
# replies, one a line, without the CR.
nc_remote() { printf '%s\n' "$@" | nc -N 127.0.0.1 "$REMOTE_PORT" | tr -d '\r'; }
# Each line of $2 is the reply to the same line of $1 (both one a line).
expect_replies() {
  local lines=$1 want=$2 got
  mapfile -t sent <<<"$lines"
  got=$(nc_remote "${sent[@]}")
  [ "$got" = "$want" ] || fail "remote lines $(tr '\n' '|' <<<"$lines"): got $(tr '\n' '|' <<<"$got"), the README says $(tr '\n' '|' <<<"$want")"
}

start_run "$RUN_STATE_ROOT/run.out"

# With no X display the instrument runs on an X server of its own: the
# STATUS key that a remote command asks for reaches the display program, so
# that a status-page query, refused before, is answered; and a screen
# capture (MAKE CAPTURE) holds the status page's soft keys that the display
# program draws.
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

# The keys c_core asked for: none at the start (no "key 0").
! grep -s -m1 '^key 0 ' "$state/panel_keys.log" || fail "panel_keys.log has a key 0: $(head -3 "$state/panel_keys.log")"

# While the run goes on, $RUN_STATE_ROOT/active/<pid> links to its folder.
[ "$(readlink -f "$RUN_STATE_ROOT/active/$run")" = "$state" ] ||
  fail "$RUN_STATE_ROOT/active/$run does not link to $state: $(ls -l "$RUN_STATE_ROOT/active")"

# scripts/control: status; the units, a slot a line; a link's format and a
# register; back to the demo.
[[ $(control status) =~ ^ok\ interval=on\ blocks=[0-9]+ ]] || fail "scripts/control status: $(control status)"
want=$'ok slot 0: sdi, link A locked 1080i/59.94, link B no signal, captions none\nslot 1: audio, no Dolby decoder'
want+=$'\nslot 2: empty\nslot 3: empty\nslot 4: empty\nslot 5: empty'
[ "$(control units)" = "$want" ] || fail "scripts/control units: $(control units)"
out=$(control 'link 0 A 0x3100' 'get 0x800004 2')
[[ $out =~ ^ok$'\n'ok\ 0x[0-9a-f]{4}$ ]] || fail "scripts/control 'link 0 A 0x3100' 'get 0x800004 2': $out"
[ "$(control 'link 0 A 0xA900')" = ok ] || fail "scripts/control 'link 0 A 0xA900'"
# Every line of the input answered, one reply each, in order; a scenario
# with a bad line refused whole.
out=$(printf '%s\n' status 'get 0x800004 2' 'no such command' | control)
[[ $out =~ ^ok\ interval=on.*$'\n'ok\ 0x[0-9a-f]{4}$'\n'error ]] || fail "scripts/control <commands.txt: $out"
printf 'slot 3 mpeg\nno such line\n' >"$RUN_STATE_ROOT/bad.scn"
[[ $(control "scenario $RUN_STATE_ROOT/bad.scn") == error* ]] || fail "a scenario with a bad line is not refused"
[[ $(control 'get 0x940000 2') != 'ok 0x0121' ]] || fail "the refused scenario plugged its MPEG unit"

# The remote commands of the README, on the host's port.
expect_replies $'REMOTE:REPLY ON\nMODE WFM\nKT3470:KEY 40' $'OK\nOK\nok'
# The README's piped example ends by itself once every line is answered.
out=$(printf 'REMOTE:REPLY ON\nMODE WFM\n' | timeout "$(awk -v s="$scale" 'BEGIN { print 60 * s }')" \
  nc -N 127.0.0.1 "$REMOTE_PORT")
[ "$out" = $'OK\r\nOK\r' ] || fail "the piped nc example: $(od -c <<<"$out" | head -3)"
# An "Error!!" reply holds its own LF before the port's CR LF: an empty
# line follows it for a client that reads up to LF.
printf 'REMOTE:REPLY ON\nKT3470:KEY 9999\nKT3470:KEY 300\nMODE WFM\n' | nc -N 127.0.0.1 "$REMOTE_PORT" >"$RUN_STATE_ROOT/error.bytes"
want=$'OK\r\nError!! number too long.\n\r\nError!! Can\'t remote control. \n\r\nOK\r\n'
[ "$(cat "$RUN_STATE_ROOT/error.bytes"; echo .)" = "$want." ] ||
  fail "the \"Error!!\" replies as the README gives them: $(od -c "$RUN_STATE_ROOT/error.bytes" | head -6)"
out=$(nc_remote "REMOTE:REPLY ON" "WFM:INTEN:WFM ?")
[[ $out =~ ^OK$'\n'-?[0-9]+$ ]] || fail "WFM:INTEN:WFM ? is not answered with its value: $out"
expect_replies $'REMOTE:REPLY ON\nSYS:UNIT:TC_CONT 1 ON\nSYS:UNIT:INFO:TIME_CODE 1 REAL_TIME\nAUDIO:LOUD:AUTO:TRIGGER 2 TIMECODE\nAUDIO:LOUD:AUTO:TRIGGER 2 ?' \
  $'OK\nOK\nOK\nOK\nTIMECODE'
expect_replies $'REMOTE:REPLY ON\nINPUT:UNIT 2\nMODE AUDIO\nAUDIO:LISSAJOU:MAP:MULTI_L1 CH3\nAUDIO:LISSAJOU:MAP:MULTI_L1 ?\nWFM:INTEN:WFM ?' \
  $'OK\nOK\nOK\nOK\nCH3\nERR 3'
# A menu's labels as words: the persistence, the scale's units, the dump's mode.
expect_replies $'REMOTE:REPLY ON\nINPUT:UNIT 1\nMODE WFM\nWFM:PERSISTENCE ON\nWFM:PERSISTENCE ?\nWFM:SCALE:UNIT HDV,SDV\nWFM:SCALE:UNIT ?\nMODE STATUS\nSTATUS:DUMP:MODE HOLD\nSTATUS:DUMP:MODE ?' \
  $'OK\nOK\nOK\nOK\nON\nOK\nHDV,SDV\nOK\nOK\nHOLD'
# The errors of a set: a word missing, a value no word of the command, an
# unknown command.
expect_replies $'REMOTE:REPLY ON\nAUDIO:LOUD:MEASURE ON\nAUDIO:LOUD:MEASURE 2 ON\nAUDIO:LOUD:MEASURE 2 OFF\nAUDIO:LOUD:MEASURE 2 MAYBE\nNO:SUCH:COMMAND 1' \
  $'OK\nERR 1\nOK\nOK\nERR 2\nERR 3'
# While the replies are off, every success and error answers a bare "ok".
expect_replies $'REMOTE:REPLY OFF\nINPUT:UNIT 1\nWFM:INTEN:WFM ?' $'ok\nok\nok'
# A value with blanks in double quotes; the trap receivers' address form.
expect_replies $'REMOTE:REPLY ON\nSNMP:TRAP:ADR:2 "127.  0.  0.  3"\nSNMP:TRAP:ADR:2 ?\nSNMP:TRAP:ADR:1 127.000.000.002\nSNMP:TRAP:ACT:1 ENABLE\nSNMP:TRAP:ADR:1 ?' \
  $'OK\nOK\n127.  0.  0.  3\nOK\nOK\n127.  0.  0.  2'
# The README's screen picture's sequence.
expect_replies $'REMOTE:REPLY ON\nDISPLAY 1\nMODE WFM\nDISPLAY 2\nMODE VECTOR\nDISPLAY 3\nMODE STATUS\nDISPLAY 4\nINPUT:UNIT 2\nMODE AUDIO' \
  $'OK\nOK\nOK\nOK\nOK\nOK\nOK\nOK\nOK\nOK'
# The README's ANC example: on the ANC summary of unit 1 every caption row,
# from 708 CC to USER DATA 2 (rows of 28 pixels from y 248, values from x
# 505), turns DETECT (cyan).
anc_example=$(grep -o "scripts/control 'link 0 A data 10 [^']*'" "$ROOT/README.md")
[ -n "$anc_example" ] || fail "the README has no ANC example"
expect_replies $'REMOTE:REPLY ON\nMULTI OFF\nDISPLAY 1\nINPUT:UNIT 1\nMODE STATUS\nSTATUS:ANC' $'OK\nOK\nOK\nOK\nOK\nOK'
words=${anc_example#scripts/control \'}
[ "$(control "${words%\'}")" = ok ] || fail "$anc_example"
caption_rows_detect() {
  "$ROOT/scripts/shell" --state "$state" import -window root png:- >"$RUN_STATE_ROOT/anc.png" &&
    convert "$RUN_STATE_ROOT/anc.png" -crop 140x392+505+248 +repage -crop 140x28 +repage -fuzz 25% \
      -fill white -opaque cyan -fill black +opaque white -format '%[fx:mean*w*h]\n' info: |
    awk 'NF { rows++; if ($1 == 0) dark++ } END { exit !(rows == 14 && !dark) }'
}
# (Each look grabs and reads the screen, most of a second: the bound is
# some ten times the seconds given, a few minutes.)
wait_for 10 caption_rows_detect || fail "$anc_example: not every caption row of the ANC summary DETECT ($RUN_STATE_ROOT/anc.png)"
# The web page on the host's port; a fresh run has no whole-screen picture,
# KT3470:KEY 999 alone makes none, the web front end's 998 makes it.
curl -sf "http://127.0.0.1:$WEB_PORT/index.html" | grep -qi '<html' || fail "curl of index.html on 127.0.0.1:$WEB_PORT"
picture=http://127.0.0.1:$WEB_PORT/H0_00000000000000.jpg
! curl -sf -o /dev/null "$picture" || fail "a fresh run has a whole-screen picture"
expect_replies $'REMOTE:REPLY ON\nKT3470:KEY 999' $'OK\nok'
[ ! -e "$state/var/www/10_00000000000000.jpg" ] || fail "KT3470:KEY 999 alone made the status pictures"
[ "$("$ROOT/scripts/shell" --state "$state" build/prc/src/sim/web/web_front 998)" = $'reply: ok\nflag: present' ] ||
  fail "web_front 998"
curl -sf -o "$RUN_STATE_ROOT/screen.jpg" "$picture" || fail "curl -o screen.jpg $picture"
[ "$(identify -format %m:%wx%h "$RUN_STATE_ROOT/screen.jpg")" = JPEG:1024x768 ] || fail "the whole-screen picture is no 1024x768 JPEG"

# The stand-in USB memory's free space follows its files: 2 MiB written
# inside the sandbox take 2048 KiB of it, and removing them gives it back.
free_kib() { "$ROOT/scripts/shell" --state "$state" df -k /mnt/ext | awk 'END { print $1 == "/dev/sdb1" ? $4 : "none" }'; }
before=$(free_kib)
"$ROOT/scripts/shell" --state "$state" dd if=/dev/zero of=/mnt/ext/filler bs=1k count=2048 status=none ||
  fail "dd into /mnt/ext"
after=$(free_kib)
[[ $before != none && $after == $((before - 2048)) ]] || fail "df -k /mnt/ext free before and after 2 MiB written: $before / $after"
"$ROOT/scripts/shell" --state "$state" rm /mnt/ext/filler
[ "$(free_kib)" = "$before" ] || fail "df -k /mnt/ext free after the file is removed: $(free_kib), not $before"

# A Scenarist SCC file as line 21 of field 1 of slot 0's link A.
printf 'Scenarist_SCC V1.0\n\n00:00:00:00\t9420 9420 c8e5 ecec ef80 942f 942f\n' >"$RUN_STATE_ROOT/hello.scc"
[ "$(control "cc 0 A 0 scc $RUN_STATE_ROOT/hello.scc")" = ok ] || fail "scripts/control 'cc 0 A 0 scc FILE'"
stop_run

# The screen drawn to a PNG without the rest of the instrument, leaving
# nothing behind, its CIE chart the build's (the host has no instrument's
# /work); the test list of a test program, inside a sandbox.
work=$(mktemp -d "$RUN_STATE_ROOT/shot.XXXXXX")
(cd "$work" && d=$(mktemp -d) && XDG_RUNTIME_DIR=$d "$BUILD_DIR/prc/src/app/screen/c_screen_shot" OUT.png \
  >"$RUN_STATE_ROOT/shot.out" 2>&1 && rm -rf "$d") || fail "c_screen_shot OUT.png: $(cat "$RUN_STATE_ROOT/shot.out")"
! grep "couldn't load" "$RUN_STATE_ROOT/shot.out" || fail "c_screen_shot OUT.png found no CIE chart"
[ "$(identify -format %m:%wx%h "$work/OUT.png")" = PNG:1024x768 ] || fail "c_screen_shot drew no 1024x768 PNG"
[ "$(ls -A "$work")" = OUT.png ] || fail "c_screen_shot left $(ls -A "$work")"
s=$(mktemp -d "$RUN_STATE_ROOT/list.XXXXXX")
out=$("$ROOT/prc/src/sim/sandbox/sandbox" --state "$s" "$BUILD_DIR/prc/test/screen/c_screen_gui_test" --gtest_list_tests)
rm -rf "$s"
[[ $out == *$'\n'"  BuildsEveryWidgetInStackingOrderAtItsPlace"* ]] || fail "--gtest_list_tests in the sandbox: ${out:0:200}"
echo "every command-line example of the README answers as it says"
