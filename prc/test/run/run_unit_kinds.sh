#!/bin/bash
# A run with a one-line scenario per unit kind (as the README suggests to try
# one): the unit is found in slot 0 and the terminal shows nothing but the
# run's own lines.  Runs the programs of the build in BUILD_DIR.
set -uo pipefail
unset DISPLAY
. "$(dirname "$0")/run_support.sh"

for kind in mpeg composite 3g-sdi audio-7 eye eye-9 3g-eye; do
  state=$RUN_STATE_ROOT/$kind
  mkdir -p "$state"
  echo "slot 0 $kind" >"$RUN_STATE_ROOT/$kind.scn"
  SCENARIO=$RUN_STATE_ROOT/$kind.scn start_run "$RUN_STATE_ROOT/$kind.out"
  grep -q "c_core_get_id_ver : Slot-1 detect." "$state/log/c_core.log" || fail "$kind: no unit in slot 0"
  stop_run
  others=$(grep -v '^run: ' "$RUN_STATE_ROOT/$kind.out")
  [ -z "$others" ] || fail "$kind: $others"
done
echo "every unit kind starts without a line but the run's own"
