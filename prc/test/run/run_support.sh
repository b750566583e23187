# Sourced by the tests of scripts/run that drive a run on an X display of
# their own (Xvfb) from the keyboard: the script starts again on the display,
# its runs' state below TEST_STATE_ROOT; fail ends the test and the run (its
# process id in $run); wait_for waits.
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "no $tool"; exit 77; }
done
if [ "${1:-}" != --on-display ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display
fi

export RUN_STATE_ROOT=${TEST_STATE_ROOT:-$(mktemp -d)}
scale=$("$ROOT/prc/test/support/test_timeout_scale")
fail() { echo "FAIL: $*"; [ -z "${run:-}" ] || kill -TERM -- -"$run" 2>/dev/null; exit 1; }

# Until "$@" succeeds, within $1 seconds times the factor, while the run lives.
wait_for() {
  local tenths
  tenths=$(awk -v t="$1" -v s="$scale" 'BEGIN { printf "%d", t * s * 10 }')
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$run" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
