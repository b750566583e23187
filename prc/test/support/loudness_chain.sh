# The running chain with a loudness unit measuring a WAV on the quad screen,
# for the scripts that measure it (sourced: screen_chain_instructions,
# responsive_chain). Each names itself in its messages.
chain_name=${0##*/}

# chain_sandbox SCRIPT BUILD ARGS...: SCRIPT --inside BUILD ARGS... in a
# sandbox of its own with an X server of its own. The remote's keys reach
# the display program as key events on its X display (usbkey_sim); the
# server's cookie is filed for any host (the sandbox has a host name of its
# own).
chain_sandbox() {
    chain_state=$(mktemp -d)
    trap 'rm -rf "$chain_state"' EXIT
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        xauth nlist "$DISPLAY" | sed "s/^..../ffff/" | xauth -q -f "$1/Xauthority" nmerge - 2>/dev/null
        XAUTHORITY=$1/Xauthority exec "$2/../../src/sim/sandbox/sandbox" --state "$1" --build "$4" -- \
            "$2/$3" --inside "$4" "${@:5}"' _ "$chain_state" "$here" "$@"
}

# Inside the sandbox: the logs, the stand-ins for the board images the
# start-up loads, the scenario and SECONDS of the programme; the programs
# started (`pids`) end with the script.
chain_files() {
    local f
    log=$SANDBOX_STATE/log
    mkdir -p "$log"
    export XDG_RUNTIME_DIR=/tmp/xdg-runtime C_CORE_CS_PAUSE_US=0
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    pids=()
    trap 'kill "${pids[@]}" 2>/dev/null || :' EXIT
    for f in KT3470_U101.rbf KT3470_U201.rbf KT34SER01_U481_SO_QVB.rbf KT34SER06_U481_SINGLE.rbf \
             KT34SER06_U481_DUAL.rbf KT34SER40A_U34.rbf KT34SER40A_U1.bin KT34SER40A_LOUDNESS_U1.bin; do
        [ -e "/mnt/cfg/$f" ] || head -c 4096 /dev/zero >"/mnt/cfg/$f"
    done
    scenario=$SANDBOX_STATE/loudness.scn
    printf '%s\n' 'slot 0 sdi' 'slot 1 audio-7' 'reg 0x800010 2 0x000D' 'link 0 A 0xA900' >"$scenario"
    # A 1 kHz tone whose level wanders as a programme's does (slowly over
    # 30 dB, with a quicker swing of 6 dB).
    python3 - "$SANDBOX_STATE/programme.wav" "$1" <<'PY'
import math, struct, sys, wave
w = wave.open(sys.argv[1], 'wb')
w.setnchannels(2)
w.setsampwidth(2)
w.setframerate(48000)
cycle = [math.sin(2 * math.pi * i / 48) for i in range(48)]
for tenth in range(10 * int(sys.argv[2])):
    db = -28 + 15 * math.sin(tenth / 40) + 3 * math.sin(tenth / 3)
    a = 32767 * 10 ** (db / 20)
    frames = b''.join(struct.pack('<hh', int(a * v), int(a * v)) for v in cycle)
    w.writeframes(frames * 100)
w.close()
PY
}

# waits NAME COMMAND...: until the command succeeds, at most five minutes
# (the display program starts slowly under callgrind).
waits() {
    local what=$1
    shift
    for _ in $(seq 3000); do
        "$@" && return 0
        sleep 0.1
    done
    echo "$chain_name: no $what (logs in $log)" >&2
    exit 1
}
start() {
    local name=${1##*/}
    "$@" >"$log/$name.log" 2>&1 &
    pids+=($!)
}
control() { printf '%s\n' "$@" | socat -t 60 - "UNIX-CONNECT:$SANDBOX_STATE/usbio_sim.sock"; }
# Remote commands, their replies one a line.
remote() { printf '%s\n' "REMOTE:REPLY ON" "$@" | nc -N 127.0.0.1 10005 | tail -n +2 | tr -d '\r'; }
# ok COMMAND...: each command in turn, again until it is taken (the display
# program carries out the key commands, slowly under callgrind).
accepted() { [ "$(remote "$1" | tr a-z A-Z)" = OK ]; }
ok() {
    local c
    for c in "$@"; do waits "\"$c\" taken" accepted "$c"; done
}
measuring() { [ "$(remote "AUDIO:LOUD:MEASURE 2 ?" | tr a-z A-Z)" = ON ]; }

# chain_start BUILD [SECONDS]: the simulator, c_core, the USB I/O helpers,
# the key and remote stand-ins, until the interval blocks run; the
# programme lasts SECONDS (360).
chain_start() {
    chain_files "${2:-360}"
    start "$1/prc/src/sim/usbio_sim/usbio_sim" --scenario "$scenario"
    waits 'simulator' test -S "$SANDBOX_STATE/usbio_sim.sock"
    start "$1/prc/src/app/main/c_core"
    waits 'c_core start' eval 'ipcs -q | grep -q "^0xff"'
    start "$1/prc/src/app/usbio_o/c_usbio_o"
    start "$1/prc/src/app/usbio_i/c_usbio_i"
    start "$1/prc/src/sim/usbkey_sim/usbkey_sim"
    start "$1/prc/src/sim/remote_sim/remote_sim" --port 10005
    waits 'interval blocks' eval 'control status | grep -q interval=on'
}

# chain_quad: the quad of unit 1's status, unit 2's loudness page (window
# 2, the active one), unit 1's waveform and vector; unit 2 measuring the
# programme, played in real time.
chain_quad() {
    ok "SYS:PLATFORM:DISPLAY:MULTI_MODE 4MULTI" "MULTI ON" \
       "DISPLAY 1" "INPUT:UNIT 1" "MODE STATUS" "DISPLAY 3" "INPUT:UNIT 1" "MODE WFM" "DISPLAY 4" "INPUT:UNIT 1" \
       "MODE VECTOR" "DISPLAY 2" "INPUT:UNIT 2" "MODE AUDIO" "AUDIO:DISPLAY_MODE_8 LOUDNESS" "AUDIO:LOUD:MEASURE 2 ON"
    waits 'measurement' measuring
    [ "$(control "loudness 1 wav $SANDBOX_STATE/programme.wav speed 1")" = ok ] ||
        { echo "$chain_name: the unit did not take the programme" >&2; exit 1; }
}
