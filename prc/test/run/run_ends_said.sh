#!/bin/bash
# Every end of a run says what ended it, as its last line: a state folder
# whose disk is full at the start (the sandbox's set-up fails, with the
# sandbox's own status 125), and a run killed from inside its sandbox
# (`kill -TERM -1`, `kill -9 -1` there) or by its first process killed.
# The full folder is a tmpfs in a mount namespace of this test's own, gone
# with it.  Runs the programs of the build in BUILD_DIR, with its state
# below TEST_STATE_ROOT (test_state gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
in_own_mounts "$@"
export SCENARIO=$RUN_STATE_ROOT/empty.scn
: >"$SCENARIO"

# (wait_for counts with i.)  A failure ends every run of the test.
fail() {
  local r
  echo "FAIL: $*"
  for r in ${run:-} ${runs[@]+"${runs[@]}"}; do end_run "$r"; done
  exit 1
}
# Waits for run $1 (its output in $2) to end, within a generous bound, and
# checks its status ($3) and its last line ($4, the start of it).
ends_with() {
  local status=0
  run=$1
  wait_for 120 false
  kill -0 "$run" 2>/dev/null && fail "$5: the run did not end: $(tail -n 5 "$2")"
  wait "$run" || status=$?
  run=
  ((status == $3)) || fail "$5: exit $status, not $3: $(cat "$2")"
  [[ $(tail -n 1 "$2") == "$4"* ]] || fail "$5: the last line is not \"$4...\": $(cat "$2")"
}

# A full state folder at the start.
small=$RUN_STATE_ROOT/small
mkdir -p "$small"
mount -t tmpfs -o size=1m run-ends-said "$small" || fail "cannot mount a small file system on $small"
head -c 2M /dev/zero >"$small/fill" 2>/dev/null
(($(stat -f -c %a "$small") == 0)) || fail "the small file system has room still"
out=$RUN_STATE_ROOT/full.out
setsid "$ROOT/scripts/run" --state "$small/state" >"$out" 2>&1 &
ends_with $! "$out" 125 "run: the sandbox could not be set up (exit 125)" "a full state folder"
has_line "^sandbox: the disk of the state directory $small/state is full$" "$out" ||
  fail "a full state folder: the sandbox does not say its disk is full: $(cat "$out")"

# Runs killed from inside, at once: "how|status|the end line".
KILLS=(
  "kill -TERM -1 inside|143|run: the run inside the sandbox was killed (signal 15, TERM)"
  "kill -9 -1 inside|137|run: the run inside the sandbox was killed (signal 9, KILL)"
  "its first process killed|137|run: the run inside the sandbox was killed (signal 9, KILL)"
)
runs=()
for k in "${!KILLS[@]}"; do
  : >"$RUN_STATE_ROOT/kill-$k.out"
  setsid "$ROOT/scripts/run" --state "$RUN_STATE_ROOT/kill-$k" >"$RUN_STATE_ROOT/kill-$k.out" 2>&1 &
  runs+=($!)
done
for k in "${!KILLS[@]}"; do
  IFS='|' read -r how status line <<<"${KILLS[k]}"
  run=${runs[k]} out=$RUN_STATE_ROOT/kill-$k.out state=$RUN_STATE_ROOT/kill-$k
  # The programs run inside.
  wait_for 300 has_line "^run: waiting for c_core's hardware start-up" "$out" ||
    fail "$how: the run did not start its programs: $(cat "$out")"
  case $how in
    "kill -TERM -1 inside") "$ROOT/scripts/shell" --state "$state" bash -c 'kill -TERM -1' ;;
    "kill -9 -1 inside") "$ROOT/scripts/shell" --state "$state" bash -c 'kill -9 -1' ;;
    *) first=$(sandbox_pid "$state") || fail "$how: no sandbox stands"; kill -KILL "$first" ;;
  esac
  ends_with "$run" "$out" "$status" "$line" "$how"
  [ ! -e "$RUN_STATE_ROOT/active/${runs[k]}" ] || fail "$how: the run left its registration"
done
echo "every end of a run says what ended it"
