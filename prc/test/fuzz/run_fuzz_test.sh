#!/bin/bash
# run_fuzz against a stand-in target (echo, which prints the arguments it is
# given): each run's time bound as libFuzzer reads it, which stops at the
# first whole second past -max_total_time, and never 0 (no end); the
# seconds refused; the campaign's corpus folder.
set -uo pipefail
RUN_FUZZ="$(cd "$(dirname "$0")" && pwd)/run_fuzz"
dir=$(mktemp -d "${TEST_STATE_ROOT:-${TMPDIR:-/tmp}}/run_fuzz.XXXXXX")
trap 'rm -rf "$dir"' EXIT
failed=0

# SECONDS given | FUZZ_SECONDS | the arguments the target gets
cases=(
  "5||-max_total_time=4 -max_len=9"
  "2||-max_total_time=1 -max_len=9"
  "1||-max_total_time=1 -max_len=9"
  "5|3600|-max_total_time=3599 -max_len=9"
  "5|1|-max_total_time=1 -max_len=9"
)
for c in "${cases[@]}"; do
  IFS='|' read -r seconds env want <<<"$c"
  got=$(FUZZ_SECONDS=$env "$RUN_FUZZ" "$seconds" /bin/echo -max_len=9 2>&1)
  [ "$got" = "$want" ] || { echo "run_fuzz $seconds (FUZZ_SECONDS=$env): '$got', not '$want'"; failed=1; }
done

for env in 0 abc -3; do
  FUZZ_SECONDS=$env "$RUN_FUZZ" 5 /bin/echo >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || { echo "FUZZ_SECONDS=$env: exit $status, not 2"; failed=1; }
done

got=$(FUZZ_CORPUS=$dir/corpus "$RUN_FUZZ" 5 /bin/echo -max_len=9)
want="-max_total_time=4 -max_len=9 $dir/corpus/echo"
[ "$got" = "$want" ] || { echo "FUZZ_CORPUS: '$got', not '$want'"; failed=1; }
[ -d "$dir/corpus/echo" ] || { echo "FUZZ_CORPUS: $dir/corpus/echo not made"; failed=1; }
exit "$failed"
