#!/bin/bash
# scripts/setup with every package installed runs no command but the
# package query: inside a sandbox (whose init-script stand-ins log what they
# are asked), with stand-ins for the package and service tools that log
# their calls, the query is all it runs.  And the tools that tests skip
# without are installed, so that no test skips where CI runs.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
dir=${TEST_STATE_ROOT:-$(mktemp -d)}/setup
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$dir/tools"
for tool in dpkg-query apt-get sudo systemctl service update-rc.d invoke-rc.d; do
  cat >"$dir/tools/$tool" <<EOT
#!/bin/sh
echo "$tool \$*" >>"$dir/calls"
[ $tool != dpkg-query ] || printf 'install ok installed'
EOT
  chmod +x "$dir/tools/$tool"
done
"$ROOT/prc/src/sim/sandbox/sandbox" --state "$dir/sandbox" -- env PATH="$dir/tools:$PATH" "$ROOT/scripts/setup" ||
  fail "scripts/setup failed"
[ ! -s "$dir/sandbox/commands.log" ] || fail "scripts/setup ran: $(cat "$dir/sandbox/commands.log")"
others=$(grep -v '^dpkg-query ' "$dir/calls")
[ -z "$others" ] || fail "scripts/setup ran: $others"
grep -q '^dpkg-query ' "$dir/calls" || fail "scripts/setup asked for no package"
# Every tool without which a test skips is there once scripts/setup has run
# (the tests' checks for a missing tool, exit 77 and GTEST_SKIP, name these).
for tool in Xvfb xvfb-run xdotool xwininfo convert identify nc valgrind; do
  command -v "$tool" >/dev/null || fail "$tool, which a test needs, is not installed: scripts/setup must install it"
done
echo "scripts/setup changes nothing when every package is there"
