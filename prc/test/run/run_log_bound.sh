#!/bin/bash
# A run whose program writes 20 MB of log lines: its log keeps the last
# part, 8 MiB at most, and the part before it in one earlier file of as
# much at most, so that the log folder holds less than was written; the
# last line is kept, and the earlier file ends where the log begins.  The
# program is a stand-in for the trap sender in a build tree of the test's
# own, whose other programs are the build's.  Runs the programs of the
# build in BUILD_DIR, with its state below TEST_STATE_ROOT (test_state
# gives it).
set -uo pipefail
. "$(dirname "$0")/run_support.sh"
build=$(cd "${BUILD_DIR:-$ROOT/build}" && pwd -P)

# The build tree: the build's own entries, linked, but for the trap sender.
tree=$RUN_STATE_ROOT/build
mkdir -p "$tree/prc/src/sim/snmp_trap"
for dir in "" prc prc/src prc/src/sim; do
  for e in "$build/$dir"/* "$build/$dir"/.[!.]*; do
    [ -e "$e" ] && [ ! -e "$tree/$dir/${e##*/}" ] && ln -s "$e" "$tree/$dir/${e##*/}"
  done
done
lines=300000
cat >"$tree/prc/src/sim/snmp_trap/snmp_trap" <<EOF
#!/bin/bash
# 300,000 numbered lines of 68 bytes, 20.4 MB, then the last one; then it
# waits for the end of the run.
awk 'BEGIN { for (i = 1; i <= $lines; i++) printf "log line %06d %s\n", i, "..................................................."; print "the last line" }'
exec sleep infinity
EOF
chmod +x "$tree/prc/src/sim/snmp_trap/snmp_trap"
export BUILD_DIR=$tree SCENARIO=$RUN_STATE_ROOT/empty.scn
: >"$SCENARIO"

out=$RUN_STATE_ROOT/out
: >"$out"
setsid "$ROOT/scripts/run" --state "$state" >"$out" 2>&1 &
run=$! run_out=$out
log=$state/log/snmp_trap.log
last() { [ "$(tail -n 1 "$log" 2>/dev/null)" = "the last line" ]; }
wait_for 300 last || fail "the last line is not in the log: $(tail -n 5 "$out")"

most=$((8 << 20))
for f in "$log" "$log.1"; do
  [ -f "$f" ] || fail "no $f"
  (($(stat -c %s "$f") <= most)) || fail "$f holds $(stat -c %s "$f") bytes, more than $most"
done
written=$((lines * 68 + 14))
held=$(du -s -b "$state/log" | cut -f1)
((held < written)) || fail "the log folder holds $held bytes, all the $written written"
# The earlier file ends where the log begins.
read -r _ _ first _ <"$log"
before=$(tail -n 1 "$log.1" | cut -d' ' -f3)
((10#$first == 10#$before + 1)) || fail "the earlier file ends at line $before, the log begins at $first"
stop_run
echo "a program's log keeps its last part, the part before in one earlier file"
