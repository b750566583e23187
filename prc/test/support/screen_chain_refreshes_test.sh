#!/bin/bash
# The chain tool's count of refreshes in a kept profile of its 60 s run on
# the loudness page (trimmed to the refresh job, its caller and its
# callees): each refresh once, the run's length over the 150 ms period
# within 5 % (the job's three calls to its callees are not refreshes), and
# a count that does not fit the run's length refused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$here/screen_chain_instructions profile=$here/data/screen_chain_60s.callgrind
n=$("$tool" --refreshes "$profile" 60)
[ "$n" = 399 ] || { echo "counted $n refreshes in 60 s, not 399" >&2; exit 1; }
if err=$("$tool" --refreshes "$profile" 20 2>&1); then
    echo "399 refreshes taken for a run of 20 s" >&2
    exit 1
fi
grep -q "399 refreshes counted in 20 s, not the 133" <<<"$err" || { echo "refusal: $err" >&2; exit 1; }
echo "ok: 399 refreshes in 60 s; a 20 s run's count refused"
