#!/usr/bin/env bash
# The game's window next to Debian's frozen-bubble, each under an Xvfb of its own: idle on its menu, then in
# a game, for the same time each. Prints the CPU (ticks from /proc/PID/stat over the phase, all threads) and
# the peak resident memory (VmHWM) of both, and their ratios. A measuring tool, not a test.
#
#   scripts/cpu-compare.sh [SECONDS]    seconds a phase (default 20); PELLOMAR=path picks the game's binary
#                                       (default build/release/bin/pellomar, else build/bin/pellomar)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
settle=3  # seconds left to each program to start before a phase is measured

program=${PELLOMAR:-}
if [ -z "$program" ]; then
    program=$top/build/release/bin/pellomar
    [ -x "$program" ] || program=$top/build/bin/pellomar
fi
[ -x "$program" ] || { echo "build the game first (cmake --preset release && cmake --build --preset release)"; exit 1; }

peer=/usr/games/frozen-bubble
if [ ! -x "$peer" ] || ! command -v Xvfb >/dev/null; then
    if [ "$(id -u)" = 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y frozen-bubble xvfb >/dev/null
    else
        echo "run: sudo apt-get install -y frozen-bubble xvfb"
        exit 1
    fi
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_mb() { awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# run NAME COMMAND...: starts COMMAND on an Xvfb of its own (a free display, once it is ready), measures one
# phase, prints "NAME CPU% PEAK-MB" and stops both.
run() {
    local name=$1
    shift
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$name.display" >"$work/xvfb-$name.log" 2>&1 &
    local xvfb=$!
    pids+=("$xvfb")
    local display=""
    for _ in $(seq 100); do
        display=$(tr -d '\n' <"$work/$name.display" 2>/dev/null || true)
        [ -n "$display" ] && [ -S "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
    done
    [ -n "$display" ] || { echo "no Xvfb for $name" >&2; return 1; }
    sleep 0.5  # the socket comes a little before the server takes clients
    DISPLAY=":$display" "$@" >"$work/$name.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$name did not start:" >&2
        tail -5 "$work/$name.log" >&2
        kill "$xvfb" 2>/dev/null || true
        return 1
    fi
    local before after
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    local cpu
    cpu=$(awk -v t="$((after - before))" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * t / hz / s}')
    echo "$name $cpu $(peak_mb "$pid")"
    kill "$pid" "$xvfb" 2>/dev/null || true
    wait "$pid" "$xvfb" 2>/dev/null || true
}

game() { exec "$program" --data "$work/data-$1" "${@:2}"; }
menu_us=$(run game-menu game menu --start select)
menu_peer=$(run peer-menu "$peer" --no-sound --no-fullscreen)
play_us=$(run game-play game play --start game --mode 0 --difficulty 0)
play_peer=$(run peer-play "$peer" --no-sound --no-fullscreen --solo)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
row() {
    local what=$1 us=$2 peer=$3
    read -r _ us_cpu us_mb <<<"$us"
    read -r _ peer_cpu peer_mb <<<"$peer"
    printf '%-8s  %8s %% %6s MB   %8s %% %6s MB   %6sx %6sx\n' "$what" "$us_cpu" "$us_mb" "$peer_cpu" "$peer_mb" \
        "$(ratio "$us_cpu" "$peer_cpu")" "$(ratio "$us_mb" "$peer_mb")"
}
echo "$seconds s a phase, CPU in % of one core, peak resident memory"
printf '%-8s  %21s   %21s   %15s\n' "" "pellomar" "frozen-bubble" "ratio cpu / mem"
row menu "$menu_us" "$menu_peer"
row game "$play_us" "$play_peer"
