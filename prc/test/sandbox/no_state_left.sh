#!/bin/bash
# The test suite's bracket around everything that makes state folders:
#   no_state_left.sh start STAMP   marks the suite's start
#   no_state_left.sh check STAMP   fails naming every sandbox state folder of
#                                  this tree that a test made since then in
#                                  the temporary folder or in the checkout's
#                                  state/
# (Each test keeps its own below the build tree's test-state/, where
# test_state removes it when the test passes.)  A folder a test made carries
# the sandbox's mark `test-run`; the folders of a demo run beside the suite
# do not, and do not count.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
mode=$1 stamp=$2

if [ "$mode" = start ]; then
  mkdir -p "$(dirname "$stamp")"
  : >"$stamp"
  exit 0
fi

# A state folder of this tree: its init scripts link to this tree's.
ours() { [[ $1/etc/init.d/boa -ef $ROOT/prc/src/sim/sandbox/init.d/boa ]]; }
left=()
for d in "${TMPDIR:-/tmp}"/sandbox.* "$ROOT"/state/*; do
  [ -d "$d" ] && [ "$d" -nt "$stamp" ] && [ -e "$d/test-run" ] && ours "$d" && left+=("$d")
done
if ((${#left[@]})); then
  printf 'left behind: %s\n' "${left[@]}"
  exit 1
fi
echo "no state folder left behind"
