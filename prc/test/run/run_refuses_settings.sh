#!/bin/bash
# scripts/run refuses a setting of the wrong kind or range before anything
# starts: status 2, a line naming the setting, no state folder made, no
# sandbox, no process of it left.  Its part inside the sandbox, run on the
# host, refuses too and removes nothing (it runs here in a mount namespace
# of this test's own, with /run and /tmp its own small file systems, so that
# a part that did not refuse would remove only files of this test).
# Runs the programs of the build in BUILD_DIR, with its state below
# TEST_STATE_ROOT (test_state gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
in_own_mounts "$@"
here=$RUN_STATE_ROOT/refusals
mkdir -p "$here/folder"
: >"$here/file"

# "SETTINGS|ARGS|the start of the refusal line": SETTINGS are VAR=VALUE
# words for the run's environment, ARGS its arguments (split at spaces).
CASES=(
  "WEB_PORT=10080x||run: WEB_PORT: \"10080x\" is not a whole number"
  "WEB_PORT=0||run: WEB_PORT:"
  "WEB_PORT=65536||run: WEB_PORT:"
  "REMOTE_PORT=abc||run: REMOTE_PORT:"
  "REMOTE_PORT=70000||run: REMOTE_PORT:"
  "REMOTE_PORT=0||run: REMOTE_PORT:"
  "REMOTE_PORT=-5||run: REMOTE_PORT:"
  "REMOTE_PORT=99999999999999999999||run: REMOTE_PORT:"
  "|--state=|run: --state: no folder named"
  "|--state $here/file|run: --state: not a folder"
  "|--state $here/a:b|run: --state:"
  "RUN_STATE_ROOT=$here/file||run: RUN_STATE_ROOT: not a folder"
  "SCENARIO=$here/missing.scn||run: SCENARIO: no scenario file to read"
  "SCENARIO=$here/folder||run: SCENARIO:"
  "BUILD_DIR=$here/folder||run: BUILD_DIR:"
  "C_CORE_REPLY_SCALE=0.5||run: C_CORE_REPLY_SCALE:"
  "C_CORE_REPLY_SCALE=101||run: C_CORE_REPLY_SCALE:"
  "C_CORE_REPLY_SCALE=x||run: C_CORE_REPLY_SCALE:"
  "C_CORE_CS_PAUSE_US=-1||run: C_CORE_CS_PAUSE_US:"
  "C_CORE_CS_PAUSE_US=100001||run: C_CORE_CS_PAUSE_US:"
  "RUN_TRACE=$here/no/such/folder/trace||run: RUN_TRACE:"
)
# The processes whose environment holds the runs' state root: the runs and
# whatever they started.
of_runs() {
  local f
  for f in $(grep -lzF "RUN_STATE_ROOT=$RUN_STATE_ROOT" /proc/[0-9]*/environ 2>/dev/null); do
    f=${f%/environ}
    [ "$f" = "/proc/$$" ] || [ "$f" = "/proc/$BASHPID" ] || [ ! -e "$f" ] || echo "$f"
  done
}
out=$RUN_STATE_ROOT/out
for entry in "${CASES[@]}"; do
  IFS='|' read -r settings args line <<<"$entry"
  read -ra settings <<<"$settings"
  read -ra args <<<"$args"
  what="${settings[*]} scripts/run ${args[*]}"
  : >"$out"
  setsid env "${settings[@]}" "$ROOT/scripts/run" "${args[@]}" >"$out" 2>&1 &
  run=$!
  ended() { ! kill -0 "$run" 2>/dev/null; }
  wait_for 60 false
  ended || fail "$what: still running: $(cat "$out")"
  wait "$run"
  status=$?
  run=
  ((status == 2)) || fail "$what: exit $status, not 2: $(cat "$out")"
  has_line "^${line//[\[\]().*+?^$]/.}" "$out" || fail "$what: no line \"$line\": $(cat "$out")"
  ! has_line "^run: state directory" "$out" || fail "$what: the run started: $(cat "$out")"
  left=$(find "$RUN_STATE_ROOT" -mindepth 1 -maxdepth 1 ! -name refusals ! -name out ! -name nap.fifo)
  [ -z "$left" ] || fail "$what: left $left"
  procs=$(of_runs)
  [ -z "$procs" ] || fail "$what: left processes $procs"
done

# The part inside the sandbox, on the host, with the settings the sandbox
# gives it: it refuses, and what it would remove is there still.
mount -t tmpfs -o size=1m run-refusals /run || fail "cannot mount a /run of the test's own"
# A checkout or state folder under /tmp stays where it is on the test's own
# /tmp: the host's /tmp entry that holds it is bound back in.
mkdir /run/host-tmp && mount --bind /tmp /run/host-tmp || fail "cannot keep the host's /tmp"
mount -t tmpfs -o size=1m run-refusals /tmp || fail "cannot mount a /tmp of the test's own"
for path in "$ROOT" "$here"; do
  [[ $path == /tmp/?* ]] || continue
  top=${path#/tmp/} top=/tmp/${top%%/*}
  [ -d "$top" ] || { mkdir "$top" && mount --bind "/run/host-tmp/${top#/tmp/}" "$top"; } ||
    fail "cannot keep $top on the test's own /tmp"
done
inside=$here/state
mkdir -p "$inside/run" "$inside/log"
: >/run/sandbox-entered
: >/run/service.pid
: >/tmp/.X5-lock
: >"$inside/usbio_sim.sock"
for settings in "SANDBOX_STATE=$inside" "SANDBOX_STATE=" "SANDBOX_STATE=/"; do
  err=$(env "$settings" "$ROOT/scripts/run" --inside 2>&1)
  status=$?
  ((status == 2)) || fail "$settings scripts/run --inside on the host: exit $status, not 2: $err"
  [[ $err == "run: --inside is the part of scripts/run inside its sandbox"* ]] ||
    fail "$settings scripts/run --inside on the host: $err"
  for f in /run/service.pid /tmp/.X5-lock "$inside/usbio_sim.sock"; do
    [ -e "$f" ] || fail "$settings scripts/run --inside on the host removed $f"
  done
done
echo "every setting of the wrong kind is refused, named, before anything starts"
