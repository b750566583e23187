#!/bin/bash
# A case that fills a folder to its last block, run bare in a sandbox as the
# README runs a test program (without its ctest entry's --tmpfs small file
# systems): it refuses before anything starts, with its message, and fills
# nothing.  A file size limit keeps even a case that did not refuse from
# filling the disk here.
#   full_folder_refused.sh SANDBOX PROGRAM FILTER
set -uo pipefail
sandbox=$1 program=$2 filter=$3
fail() { echo "FAIL: $*"; exit 1; }
state=$(mktemp -d "${TEST_STATE_ROOT:-/tmp}/bare.XXXXXX") || exit 1
ulimit -f 65536  # 32 MiB in 512-byte blocks
out=$("$sandbox" --state "$state" "$program" --gtest_filter="$filter" 2>&1)
status=$?
((status == 1)) || fail "run bare, the case ended with $status, not 1 (a failed case): ${out: -2000}"
[[ $out == *"runs only where /tmp is a small file system of its own"* ]] ||
  fail "run bare, the case did not say why it refused: ${out: -2000}"
[ ! -e "$state/usbio_records.log" ] || fail "the case started the instrument before it refused"
big=$(find "$state" -size +1M -printf '%p %s\n' | head -5)
[ -z "$big" ] || fail "the case wrote into its folders: $big"
rm -rf -- "$state"
echo "run bare, the full-folder case refuses at once and fills nothing"
