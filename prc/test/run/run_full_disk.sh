#!/bin/bash
# A run whose state folder lies on a small file system that fills to its
# last byte while the instrument runs: the run goes on and answers remote
# commands, and says once on the terminal that the disk is full; with room
# again the logs grow again and the commands still answer.  The small file
# system is a tmpfs in a mount namespace of this test's own, gone with it.
# Runs the programs of the build in BUILD_DIR, with its state below
# TEST_STATE_ROOT (test_state gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
in_own_mounts "$@"
small=$RUN_STATE_ROOT/small
mkdir -p "$small"
mount -t tmpfs -o size=32m run-full-disk "$small" || fail "cannot mount a small file system on $small"
state=$small/state
own_remote_port
out=$RUN_STATE_ROOT/out
start_run "$out"

# What a command line answers through the remote port: MODE ? names the mode.
answers() { [ -n "$(remote "MODE ?")" ]; }
answers || fail "the remote port does not answer"
# The disk fills to its last byte.
head -c 64M /dev/zero >"$small/fill" 2>/dev/null
(($(stat -f -c %a "$small") == 0)) || fail "the small file system has room still"
wait_for 60 has_line "^run: the disk of the state folder $state is full" "$out" ||
  fail "the run did not say that the disk is full: $(cat "$out")"
log=$state/log/c_usbio_i.log
full_size=$(stat -c %s "$log")
for ((i = 0; i < 3; i++)); do
  answers || fail "the remote port does not answer on a full disk: $(tail -n 5 "$out")"
done
kill -0 "$run" || fail "the run ended on a full disk: $(tail -n 5 "$out")"
(($(grep -c "is full" "$out") == 1)) || fail "the full disk is said more than once: $(cat "$out")"

# Room again: the logs grow again.
rm -f "$small/fill"
grows() { (($(stat -c %s "$log") > full_size)); }
wait_for 60 grows || fail "c_usbio_i's log does not grow again"
answers || fail "the remote port does not answer with room again"
stop_run
echo "a full disk drops log lines and ends nothing"
