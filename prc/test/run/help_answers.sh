#!/bin/bash
# Every script and program that the README names answers -h and --help with
# its usage on standard output, status 0, and does nothing else: inside a
# sandbox of its own, the state folder, the current folder and the IPC
# objects are as they were after each answer.  A program that takes no
# arguments refuses an unknown one (status 2, its usage on standard error),
# as does one that takes options but not that one.  Runs the programs of the
# build in BUILD_DIR.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
BUILD=${BUILD_DIR:-$ROOT/build}
if [ "${1:-}" != --inside ]; then
  exec "$ROOT/prc/src/sim/sandbox/sandbox" --build "$BUILD" -- "$0" --inside
fi

B=$BUILD/prc
# What each answers: "PATH|first word of the usage|refuses an unknown
# option" (the benchmark's own flags are not asked about one).
PROGRAMS=(
  "$ROOT/scripts/run|usage: scripts/run|refuses"
  "$ROOT/scripts/build|usage: scripts/build|refuses"
  "$ROOT/scripts/setup|usage: scripts/setup|refuses"
  "$ROOT/scripts/test|usage: scripts/test|refuses"
  "$ROOT/scripts/shell|usage: scripts/shell|refuses"
  "$ROOT/scripts/control|usage: scripts/control|refuses"
  "$ROOT/prc/src/sim/sandbox/sandbox|usage: sandbox|refuses"
  "$ROOT/prc/test/support/bench_instructions|usage: prc/test/support/bench_instructions|refuses"
  "$ROOT/prc/test/support/tick_chain_instructions|usage: prc/test/support/tick_chain_instructions|refuses"
  "$ROOT/prc/test/support/screen_chain_instructions|usage: prc/test/support/screen_chain_instructions|refuses"
  "$ROOT/prc/test/support/responsive_chain|usage: prc/test/support/responsive_chain|refuses"
  "$B/src/app/main/c_core|usage: c_core|refuses"
  "$B/src/app/screen/c_screen|usage: c_screen|refuses"
  "$B/src/app/screen/c_screen_shot|usage: c_screen_shot|refuses"
  "$B/src/app/usbio_o/c_usbio_o|usage: c_usbio_o|refuses"
  "$B/src/app/usbio_i/c_usbio_i|usage: c_usbio_i|refuses"
  "$B/src/app/usbrmtpnl/c_usbpanel|usage: c_usbpanel|refuses"
  "$B/src/app/update/c_update|usage: c_update|refuses"
  "$B/src/sim/usbio_sim/usbio_sim|usage: usbio_sim|refuses"
  "$B/src/sim/usbkey_sim/usbkey_sim|usage: usbkey_sim|refuses"
  "$B/src/sim/remote_sim/remote_sim|usage: remote_sim|refuses"
  "$B/src/sim/snmp_trap/snmp_trap|usage: snmp_trap|refuses"
  "$B/src/sim/snmp_bridge/snmp_bridge|usage: snmp_bridge|refuses"
  "$B/src/sim/usbfile/usbfile|usage: usbfile|refuses"
  "$B/src/sim/usbmem/usbmem|usage: usbmem|refuses"
  "$B/src/sim/web/web_front|usage: web_front|refuses"
  "$B/test/core/c_core_benchmark|benchmark|"
)

failed=0
fail() { echo "FAIL: $*"; failed=1; }
here=$(mktemp -d)
cd "$here" || exit 1
# What a program could leave: files of the state folder (the instrument's
# /work, /tmp, /mnt, /run ...), of the current folder, and IPC objects.
traces() {
  find "$SANDBOX_STATE" "$here" -path "$SANDBOX_STATE/log" -prune -o -printf '%p %s\n' 2>/dev/null | sort
  cat /proc/sysvipc/msg /proc/sysvipc/shm /proc/sysvipc/sem
}
before=$(traces)
for entry in "${PROGRAMS[@]}"; do
  IFS='|' read -r program usage refuses <<<"$entry"
  name=${program##*/}
  for flag in --help -h; do
    out=$("$program" "$flag" 2>"$here/.err")
    status=$?
    err=$(<"$here/.err")
    rm -f "$here/.err"
    ((status == 0)) || fail "$name $flag: exit $status ($err)"
    [[ $out == "$usage"* ]] || fail "$name $flag: the usage is not on standard output: ${out:0:80}"
    [ -z "$err" ] || fail "$name $flag: wrote to standard error: $err"
    [ "$(traces)" = "$before" ] || { fail "$name $flag left something behind: $(diff <(echo "$before") <(traces) | head -5)"; before=$(traces); }
  done
  [ -n "$refuses" ] || continue
  out=$("$program" --no-such-option 2>"$here/.err")
  status=$?
  err=$(<"$here/.err")
  rm -f "$here/.err"
  ((status != 0)) || fail "$name --no-such-option: exit 0"
  [ -z "$out" ] || fail "$name --no-such-option: wrote to standard output: ${out:0:80}"
  [[ $err == *usage:* ]] || fail "$name --no-such-option: no usage on standard error: ${err:0:80}"
  [[ $err == *--no-such-option* ]] || fail "$name --no-such-option: the refusal does not name the option: ${err:0:80}"
  [ "$(traces)" = "$before" ] || { fail "$name --no-such-option left something behind"; before=$(traces); }
done
# scripts/run's usage names the variables a user sets.
for variable in RUN_STATE_ROOT SCENARIO REMOTE_PORT WEB_PORT BUILD_DIR; do
  [[ $("$ROOT/scripts/run" --help) == *"$variable"* ]] || fail "scripts/run --help does not name $variable"
done
# Command lines refused as a mistyped option is, with the usage on standard
# error and the word refused, the last of ARGS, named: "PATH|ARGS" (ARGS
# split at spaces).  scripts/test checks ctest's options and their values
# before it builds anything; an option after a state folder is still the
# script's own.
REFUSED=(
  "$ROOT/scripts/test|--no-such-option"
  "$ROOT/scripts/test|-R run --no-such-option"
  "$ROOT/scripts/test|foo"
  "$ROOT/scripts/test|-R"
  "$ROOT/scripts/test|-E"
  "$ROOT/scripts/test|-L"
  "$ROOT/scripts/test|-R run -j"
  "$ROOT/scripts/test|-R=run"
  "$ROOT/scripts/test|-R ["
  "$ROOT/scripts/test|-E a(b"
  "$ROOT/scripts/test|-j4x"
  "$ROOT/scripts/test|-j x"
  "$ROOT/scripts/test|--timeout abc"
  "$ROOT/scripts/test|--repeat until-fail:x"
  "$B/src/sim/remote_sim/remote_sim|--port abc"
  "$B/src/sim/remote_sim/remote_sim|--port 70000"
  "$B/src/sim/remote_sim/remote_sim|--port -5"
  "$B/src/sim/remote_sim/remote_sim|--port"
  "$B/src/sim/remote_sim/remote_sim|--panel-port 0"
  "$B/src/sim/remote_sim/remote_sim|--reply-timeout abc"
  "$B/src/sim/remote_sim/remote_sim|--reply-timeout -1"
  "$B/src/sim/usbkey_sim/usbkey_sim|--press 9999"
  "$B/src/sim/usbkey_sim/usbkey_sim|--press 1x"
  "$B/src/sim/usbkey_sim/usbkey_sim|--list x"
  "$B/src/sim/usbmem/usbmem|insert 1024"
  "$B/src/sim/usbmem/usbmem|insert 1024 2048"
  "$B/src/sim/usbmem/usbmem|insert 1024 512 7"
  "$B/src/sim/usbmem/usbmem|remove now"
  "$B/src/sim/usbmem/usbmem|eject"
  "$B/src/sim/usbio_sim/usbio_sim|--scenario"
  "$B/src/sim/snmp_bridge/snmp_bridge|1.3.6"
  "$B/src/sim/snmp_bridge/snmp_bridge|.1.3.6 more"
  "$B/src/sim/web/web_front|x"
  "$B/src/sim/web/web_front|998 99999999999999999999"
  "$B/src/sim/web/web_front|998 10 more"
  "$ROOT/prc/test/support/responsive_chain|$BUILD 0"
  "$B/src/sim/web/web_front|999 -1"
  "$ROOT/scripts/shell|--state $here --no-such-option"
  "$ROOT/scripts/control|--state $here --no-such-option"
  "$B/src/app/screen/c_screen_shot|OUT.png 7"
  "$B/src/app/screen/c_screen_shot|OUT.png x"
  "$B/src/app/screen/c_screen_shot|OUT.png 1 2"
  "$B/src/app/screen/c_screen_shot|--bench 1 no-such-case"
  "$B/src/app/screen/c_screen_shot|--bench x"
  "$B/src/app/screen/c_screen_shot|--forms"
)
for entry in "${REFUSED[@]}"; do
  IFS='|' read -r program args <<<"$entry"
  read -ra args <<<"$args"
  what="${program##*/} ${args[*]}"
  out=$("$program" "${args[@]}" 2>"$here/.err")
  status=$?
  err=$(<"$here/.err")
  rm -f "$here/.err"
  ((status == 2)) || fail "$what: exit $status, not 2"
  [ -z "$out" ] || fail "$what: wrote to standard output: ${out:0:80}"
  [[ $err == *usage:* ]] || fail "$what: no usage on standard error: ${err:0:80}"
  [[ $err == *"${args[-1]}"* ]] || fail "$what: the refusal does not name ${args[-1]}: ${err:0:120}"
  [ "$(traces)" = "$before" ] || { fail "$what left something behind"; before=$(traces); }
done
# -h after a state folder is the script's own, not its command's.
for program in shell control; do
  out=$("$ROOT/scripts/$program" --state "$here" -h 2>&1)
  [[ $out == "usage: scripts/$program"* ]] || fail "$program --state DIR -h: ${out:0:80}"
done
# scripts/test fails, naming the selection, when it chooses no test (ctest
# passes then): a tree of one test, its build a stand-in.
tree=$(mktemp -d)
mkdir "$tree/scripts" "$tree/build"
cp "$ROOT/scripts/test" "$tree/scripts/"
printf '#!/bin/sh\n' >"$tree/scripts/build"
chmod +x "$tree/scripts/build"
echo 'add_test(one /bin/true)' >"$tree/build/CTestTestfile.cmake"
for args in "-R nothing" "-E one" "-R one -E one" "--whole -R one"; do
  read -ra args <<<"$args"
  err=$("$tree/scripts/test" "${args[@]}" 2>&1 >/dev/null)
  status=$?
  ((status == 2)) || fail "scripts/test ${args[*]} on a tree of one test: exit $status, not 2"
  [[ $err == "test: no test matches "*"${args[-1]}"* ]] || fail "scripts/test ${args[*]}: ${err:0:120}"
done
"$tree/scripts/test" -R one >/dev/null 2>&1 || fail "scripts/test -R one on a tree of one test: exit $?"
rm -rf "$tree" "$here"
((failed == 0)) && echo "every script and program answers --help and -h with its usage, and leaves nothing behind"
exit "$failed"
