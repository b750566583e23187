#!/bin/bash
# Every line of the README that runs "inside the sandbox", run through
# scripts/shell beside a running instrument (scripts/run --state, no X
# display: its own Xvfb), with the answer the README gives for it; and
# scripts/control finding the same run, then saying that none runs once it
# has ended; and the remote port's forwarders, for a client that shuts its
# sending side and for a burst of connections.  Runs the programs of the build in BUILD_DIR.
set -uo pipefail
unset DISPLAY
. "$(dirname "$0")/run_support.sh"
. "$ROOT/scripts/lib/runs.sh"
shell() { "$ROOT/scripts/shell" "$@"; }
cd "$ROOT" || exit 1

own_remote_port
start_run "$RUN_STATE_ROOT/run.out"
# The newest run is found without naming its folder.
[ "$(shell sh -c 'echo $SANDBOX_STATE')" = "$state" ] || fail "scripts/shell does not enter the run in $state"
"$ROOT/scripts/control" status | grep -q '^ok ' || fail "scripts/control does not find the run in $state"
# A command that begins with "-" follows "--" and is run as a command (not
# taken for an option of the shell's exec); COMMAND's status comes back.
out=$(shell -- -no-such-command 2>&1)
(($? == 127)) && [[ $out == *"-no-such-command: not found"* ]] || fail "scripts/shell -- -no-such-command: $out"
shell sh -c 'exit 3'
(($? == 3)) || fail "scripts/shell sh -c 'exit 3' did not give back status 3"
# scripts/control prints every reply and fails when the simulator refused a
# line, naming each refused one.
out=$("$ROOT/scripts/control" status 'no-such-command 1' 'slot 9 mpeg' 2>"$RUN_STATE_ROOT/control.err")
status=$? err=$(<"$RUN_STATE_ROOT/control.err")
((status == 1)) || fail "scripts/control with refused lines: exit $status"
[[ $out == $'ok '*$'
error '*$'
error '* ]] || fail "scripts/control's replies: $out"
[ "$err" = $'control: line 2 refused: no-such-command 1
control: line 3 refused: slot 9 mpeg' ] ||
  fail "scripts/control's refused lines: $err"
printf 'status\n' | "$ROOT/scripts/control" >/dev/null || fail "scripts/control with an accepted line from its input failed"

# usbmem remove / insert, and df -k /mnt/ext; c_core takes each event.
events() { grep -c "^USB-MEM MAX" "$state/log/c_core.log"; }
before=$(events)
shell usbmem remove || fail "usbmem remove failed"
shell df -k /mnt/ext | grep -q '^rootfs ' || fail "df -k /mnt/ext while the memory is out: $(shell df -k /mnt/ext)"
wait_for 60 eval '(($(events) > before))' || fail "c_core did not take the removal"
shell usbmem insert 2000000 1500000 || fail "usbmem insert failed"
shell df -k /mnt/ext | grep -Eq '^/dev/sdb1 +2000000 +500000 +1500000 .*/mnt/ext$' ||
  fail "df -k /mnt/ext after the insert: $(shell df -k /mnt/ext)"
wait_for 60 grep -q "^USB-MEM MAX  = 2000000 kB" "$state/log/c_core.log" || fail "c_core did not take the insert"

# SNMP by numeric OID: sysDescr.
shell snmpget -v2c -c QxmPeel 127.0.0.1 .1.3.6.1.2.1.1.1.0 | grep -q '^iso.3.6.1.2.1.1.1.0 = STRING: "' ||
  fail "snmpget of sysDescr: $(shell snmpget -v2c -c QxmPeel 127.0.0.1 .1.3.6.1.2.1.1.1.0 2>&1)"

# The web key 999 renews the status pictures; 998 makes the whole screen.
out=$(shell build/prc/src/sim/web/web_front 999)
[ "$out" = $'reply: ok\nflag: present' ] || fail "web_front 999: $out"
shell curl -sf -o /tmp/status.jpg http://127.0.0.1/10_00000000000000.jpg || fail "no status picture 10"
[ "$(head -c 2 "$state/tmp/status.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] || fail "status picture 10 is no JPEG"
out=$(shell build/prc/src/sim/web/web_front 998)
[ "$out" = $'reply: ok\nflag: present' ] || fail "web_front 998: $out"
shell curl -sf -o /tmp/screen.jpg http://127.0.0.1/H0_00000000000000.jpg || fail "no whole-screen picture"
[ "$(shell identify -format %wx%h /tmp/screen.jpg)" = 1024x768 ] || fail "the whole-screen picture is not 1024x768"

# The remote panel's port: KEY 40 answers with the LEDs.
out=$(echo "KEY 40" | shell nc -N 127.0.0.1 10012 | tr -d '\r')
[[ $out =~ ^LED\ ([0-9A-Fa-f]{2},){14}[0-9A-Fa-f]{2}$ ]] || fail "KEY 40 on the remote panel's port: $out"

# A client of remote.sock that shuts its sending side after a set gets the
# reply, however long it is held: with the display program stopped, c_core
# sends it only once its hold has run out.
screen=$(shell pidof c_screen) || fail "no display program in the run"
shell kill -STOP "$screen"
out=$(printf '%s\n' "REMOTE:REPLY ON" "CAP:FILE_AUTO_INC 1" | socat_in "$state" -t 60 - UNIX-CONNECT:remote.sock | tr -d '\r')
shell kill -CONT "$screen"
[ "$out" = $'OK\nOK' ] || fail "the half-closed set through remote.sock: \"$out\""
grep -q "^REMOTE:reply sent without the display's answer" "$state/log/c_core.log" ||
  fail "the reply was not held for the display program"

# A burst of 500 connections on the host's remote port: each is answered.
n=$(python3 "$ROOT/prc/test/run/remote_burst.py" "$REMOTE_PORT" 500 "$(awk -v s="$scale" 'BEGIN { print 60 * s }')" \
  REMOTE:HELP help)
[ "$n" = 500 ] || fail "of a burst of 500 connections on 127.0.0.1:$REMOTE_PORT, $n were answered"

# The update program's first screen, in tmux (detached, read back).
shell tmux new-session -d -s update -x 112 -y 34 build/prc/src/app/update/c_update || fail "tmux did not start"
wait_for 60 eval 'shell tmux capture-pane -p -t update | grep -q "Push on the \[ F.1 \] key to UPDATE"' ||
  fail "the update program's first screen: $(shell tmux capture-pane -p -t update)"
shell tmux capture-pane -p -t update | grep -q "KT3470 SYSTEM UPDATE" || fail "the update program's title"
shell tmux kill-server

stop_run
out=$("$ROOT/scripts/control" status 2>&1) && fail "scripts/control answered without a run: $out"
[[ $out == "control: no instrument of scripts/run is running"* ]] || fail "scripts/control without a run: $out"
out=$(shell true 2>&1) && fail "scripts/shell entered without a run"
[[ $out == "shell: no instrument of scripts/run is running"* ]] || fail "scripts/shell without a run: $out"
echo "every inside-the-sandbox line answers as the README says"
