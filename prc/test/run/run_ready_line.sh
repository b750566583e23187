#!/bin/bash
# scripts/run says that the instrument runs only once the display program's
# screen shows the instrument's own values: the status bar's format, matrix,
# input, date and signal as the running instrument has them, not the form's
# placeholders (DATE:2005.11.14, No Signal, ...).  The moment the display
# program prints the line the run waits for, it is stopped while the X
# screen is grabbed: that picture must show the same status bar as the
# screen once the run has gone on.  Two runs: the display program as built,
# and its start slowed (under valgrind); in the first the remote command
# server starts 4 s late, and the run says that it waits for it.  Runs the programs of the build in
# BUILD_DIR, through a tree of links to it whose c_screen is a wrapper.
set -uo pipefail
unset DISPLAY
. "$(dirname "$0")/run_support.sh"
command -v valgrind >/dev/null || { echo "no valgrind"; exit 77; }
own_remote_port

# The build tree of links: every entry of BUILD_DIR, but for the folders on
# the way to c_screen, which hold links to their entries, and c_screen.
build=$RUN_STATE_ROOT/build
link_tree() {
  local from=$1 to=$2 rest=$3 entry
  mkdir -p "$to"
  for entry in "$from"/*; do
    [ "${entry##*/}" != "${rest%%/*}" ] && ln -s "$entry" "$to/${entry##*/}"
  done
  if [[ $rest == */* ]]; then link_tree "$from/${rest%%/*}" "$to/${rest%%/*}" "${rest#*/}"; fi
}
link_tree "$BUILD_DIR" "$build" prc/src/app/screen/c_screen
rm "$build/prc/src/sim"
link_tree "$BUILD_DIR/prc/src/sim" "$build/prc/src/sim" remote_sim/remote_sim
# The remote command server, its start held $1 seconds (a step of the start
# that takes long, which the run must say it waits for).
hold_remote() {
  printf '#!/bin/bash\nsleep %s\nexec "%s" "$@"\n' "$1" "$BUILD_DIR/prc/src/sim/remote_sim/remote_sim" \
    >"$build/prc/src/sim/remote_sim/remote_sim"
  chmod +x "$build/prc/src/sim/remote_sim/remote_sim"
}
# The display program, run by "$@": the line "GUI: screen shown" stops it,
# the screen is grabbed into /tmp/at-ready.png, and it goes on; the line
# then goes out as the program printed it.
wrap_screen() {
  cat >"$build/prc/src/app/screen/c_screen" <<EOF
#!/bin/bash
rm -f /tmp/screen.out /tmp/at-ready.png
mkfifo /tmp/screen.out
$* "$BUILD_DIR/prc/src/app/screen/c_screen" "\$@" >/tmp/screen.out 2>&1 &
pid=\$!
while IFS= read -r line; do
  if [ "\$line" = "GUI: screen shown" ]; then
    kill -STOP \$pid
    import -window root /tmp/at-ready.png
    kill -CONT \$pid
  fi
  printf '%s\n' "\$line"
done </tmp/screen.out
wait \$pid
EOF
  chmod +x "$build/prc/src/app/screen/c_screen"
}

# The status bars but for their clocks: format, matrix, input and date, the
# signal, and each window's format, matrix and input (in the quad layout of
# a fresh state).
bar() {
  local crops=() c
  for c in 640x27+0+0 160x27+820+0 323x14+2+30 323x14+514+30 323x14+2+356 323x14+514+356; do
    crops+=(\( -clone 0 -crop "$c" +repage \))
  done
  convert "$1" "${crops[@]}" -delete 0 +append "$2"
}
# A look at the screen now: $1.png, its status bar $1-bar.png and its clock
# $1-clock.png.
look() {
  "$ROOT/scripts/shell" --state "$state" import -window root png:- >"$state/$1.png" &&
    bar "$state/$1.png" "$state/$1-bar.png" && convert "$state/$1.png" -crop 160x27+640+0 +repage "$state/$1-clock.png"
}
same() { [ "$(compare -metric AE "$state/$1" "$state/$2" null: 2>&1)" = 0 ]; }
clock_moved() { look later && ! same first-clock.png later-clock.png; }

# A run whose display program is run by "$@" after $1, what the run is
# called, and whose remote command server starts $2 seconds late.
check_run() {
  local what=$1 hold=$2
  shift 2
  wrap_screen "$@"
  hold_remote "$hold"
  rm -rf "$state"
  BUILD_DIR=$build start_run "$RUN_STATE_ROOT/run.out"
  ((hold < 4)) || has_line "^run: waiting for the remote command server$" "$RUN_STATE_ROOT/run.out" ||
    fail "$what: the run did not say that it waits for the remote command server: $(cat "$RUN_STATE_ROOT/run.out")"
  [ -s "$state/tmp/at-ready.png" ] || fail "$what: the display program's first screen was not grabbed"
  bar "$state/tmp/at-ready.png" "$state/bar-at-ready.png"
  # The screen once the clock has moved on after a first look: a status-bar
  # refresh came between, so its bar holds the instrument's values.
  look first || fail "$what: no look at the screen"
  wait_for 60 clock_moved || fail "$what: the screen's clock did not move on"
  same bar-at-ready.png later-bar.png ||
    fail "$what: the screen at the ready line shows another status bar than the running instrument's (bar-at-ready.png, later-bar.png)"
  stop_run
}
check_run "as built" 4
check_run "slowed" 0 valgrind --tool=none -q
echo "the ready line comes after the first screen with the instrument's values"
