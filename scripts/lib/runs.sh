# The running instruments of scripts/run, for scripts/shell and
# scripts/control (sourced).  Every run registers its state folder in
# $RUN_STATE_ROOT/active (default state/active of the checkout), a link named
# after the run's process id, for as long as it runs; runs are looked for
# there, newest first, and then in the run-<date> folders.

# The host's process id of the first process of the sandbox that stands on
# state folder $1 (printed), or status 1.  The id comes from the sandbox's
# run/sandbox.info; the process must still be the one whose /run is the
# folder's run/, so a stale file or a reused id never counts.
sandbox_pid() {
  local pid
  pid=$(sed -n 's/.*"child-pid": *\([0-9]\+\).*/\1/p' "$1/run/sandbox.info" 2>/dev/null)
  [ -n "$pid" ] && [ "$(stat -L -c %d:%i "/proc/$pid/root/run" 2>/dev/null)" = "$(stat -c %d:%i "$1/run" 2>/dev/null)" ] &&
    echo "$pid"
}

# socat in folder $1, with the arguments after it, which name the folder's
# Unix sockets by their bare names: a socket's path holds at most 108 bytes,
# less than a state folder's path may have.
socat_in() {
  local dir=$1
  shift
  (cd -- "$dir" && exec socat "$@")
}

# Waits $1 seconds without a process of its own, so that a poll starts no
# `sleep` at every look: a read with a time-out from the FIFO $NAP (made
# once with nap_fifo), which nobody writes.  A trap that runs during it must
# do no more than note its signal: when the pause's time runs out while the
# trap runs, bash leaves the trap half done.
nap() { read -r -t "$1" <>"$NAP" || :; }
# Whether process $1 lives: it is there and no zombie (a child that has
# ended is one until it is waited for).  From its stat, whose field after
# its name, "(...)", is its state; builtins alone.
lives() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" && stat=${stat##*) } && [ "${stat%% *}" != Z ]
}
# Makes the FIFO $1 of nap (kept from an earlier run) and names it NAP.
nap_fifo() {
  NAP=$1
  [ -p "$NAP" ] || mkfifo -- "$NAP"
}

# Sets port_inodes to the inodes of the sockets of this network namespace
# that listen on TCP port $1, from /proc/net/tcp and tcp6, without a process
# (it is looked at often).  Each table is read whole at once: a /proc table
# is made again from its start at every read, so that a read line by line
# costs time with the square of its size (seconds on a host that holds
# thousands of connections).
listeners() {
  local port f line _ addr state inode port_table
  printf -v port ':%04X ' "$1"
  port_inodes=()
  for f in /proc/net/tcp /proc/net/tcp6; do
    [ -r "$f" ] || continue
    mapfile -t port_table <"$f"
    for line in "${port_table[@]}"; do
      [[ $line == *"$port"* ]] || continue
      read -r _ addr _ state _ _ _ _ _ inode _ <<<"$line"
      [[ $state != 0A || $addr != *"${port% }" ]] || port_inodes+=("$inode")
    done
  done
}

# Whether a socket of this network namespace listens on TCP port $1.
port_taken() {
  listeners "$1"
  ((${#port_inodes[@]}))
}

# Whether process $2 itself listens on TCP port $1 of this network
# namespace: the listening socket's inode is one of the process's sockets',
# as their fdinfo gives it (Linux 5.14 and later; Debian 12 has 6.1).  It is
# looked at while Ctrl-C is trapped, so it reads with builtins alone: bash
# can lose a trapped signal that comes while it waits for a command's
# output.  The process's few sockets are looked at first: until it has one,
# the socket tables (tenths of a second each on a host that holds thousands
# of connections) are not read.
port_owned() {
  local inode info line links=()
  for info in /proc/"$2"/fdinfo/*; do
    [ -S "/proc/$2/fd/${info##*/}" ] || continue
    while read -r line; do
      [[ $line != ino:* ]] || { links+=("socket:[${line##*[[:space:]]}]"); break; }
    done 2>/dev/null <"$info" || :
  done
  ((${#links[@]})) || return 1
  listeners "$1"
  for line in "${links[@]}"; do
    for inode in "${port_inodes[@]}"; do
      [ "$line" != "socket:[$inode]" ] || return 0
    done
  done
  return 1
}

# Whether the bridge simulator of state folder $1 answers on its socket.
simulator_answers() {
  socat_in "$1" -u /dev/null UNIX-CONNECT:usbio_sim.sock 2>/dev/null
}

# Sets run_state to the state folder of the newest run for which the check
# `$1 STATE` holds, or to $2 when given and the check holds for it; else
# prints why on stderr, after the name $3, and returns 1.
find_run() {
  local check=$1 given=$2 who=$3 states=${RUN_STATE_ROOT:-$RUN_CHECKOUT/state} s
  run_state=
  if [ -n "$given" ]; then
    s=$(cd -- "$given" 2>/dev/null && pwd -P) && "$check" "$s" >/dev/null && { run_state=$s; return 0; }
    echo "$who: no instrument runs in $given" >&2
    return 1
  fi
  while read -r s; do
    s=$(readlink -f -- "$s") && "$check" "$s" >/dev/null && { run_state=$s; return 0; }
  done < <(ls -1td "$states"/active/* 2>/dev/null || :; ls -1dt "$states"/run-* 2>/dev/null || :)
  echo "$who: no instrument of scripts/run is running (none in $states): scripts/run starts one" >&2
  return 1
}
