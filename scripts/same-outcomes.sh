#!/usr/bin/env bash
# Plays the same runs with two builds of the release programs and compares what they leave, byte for byte:
# the seeded scripts (call logs, dumps, screenshots by their rows, store files), bot games of every level (their recordings
# with checkpoint hashes of board and score; the build line left out) and the stomp-puzzle solver's tables.
# For changes meant to make the game faster without changing a single outcome.
#
#   scripts/same-outcomes.sh BASE_BIN_DIR NEW_BIN_DIR [FRAMES]
#       BIN_DIRs hold pellomar and pellomar_solver (e.g. build/release/bin); FRAMES per bot game (default 30000)
#
# Prints one line per run and exits 1 when anything differs (the differing files are named).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
base=$(cd "${1:?usage: same-outcomes.sh BASE_BIN_DIR NEW_BIN_DIR [FRAMES]}" && pwd)
new=$(cd "${2:?usage: same-outcomes.sh BASE_BIN_DIR NEW_BIN_DIR [FRAMES]}" && pwd)
frames=${3:-30000}
assets=$top/assets
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "runs kept in $work" || trap 'rm -rf "$work"' EXIT
failed=0

# both NAME ARGS...: runs pellomar of each build with ARGS (OUT in them stands for a fresh directory), in the
# background; `compare NAME` waits and compares.
both() {
    local name=$1
    shift
    for side in base new; do
        local dir=$work/$name/$side
        mkdir -p "$dir/out" "$dir/data"
        local bin=$base
        [ "$side" = new ] && bin=$new
        local args=()
        for arg in "$@"; do args+=("${arg//OUT/$dir}"); done
        (cd "$dir" && "$bin/pellomar" --headless --assets "$assets" --data "$dir/data" "${args[@]}" \
            >"$dir/stdout.txt" 2>"$dir/stderr.txt"; echo $? >"$dir/status") &
    done
}

# same_picture A.png B.png: both have the same header and the same (filtered) rows once inflated.
same_picture() {
    python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
def rows(path):
    data = open(path, "rb").read()
    at, header, packed = 8, b"", b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    return header, zlib.decompress(packed)
sys.exit(0 if rows(sys.argv[1]) == rows(sys.argv[2]) else 1)
PY
}

compare() {
    local name=$1
    wait
    local a=$work/$name/base b=$work/$name/new
    # Messages name the run's own directory.
    grep -rlI -e "$a" -e "$b" "$a" "$b" | while read -r f; do sed -i -e "s|$a|RUN|g" -e "s|$b|RUN|g" "$f"; done
    # The build line names the compiler and build of each side.
    for f in "$a"/out/*.txt "$b"/out/*.txt; do [ -f "$f" ] && sed -i '/^build /d' "$f"; done
    # Sheets load on the loader thread, in any order; the solver's scratch directory is named by its process.
    for f in "$a"/stderr.txt "$b"/stderr.txt "$a"/table.txt "$b"/table.txt; do
        [ -f "$f" ] && sed -i -e '/^splash: sheet .* in ([0-9]* of [0-9]*)$/d' -e 's|/pellomar-solver-[0-9]*/|/pellomar-solver/|' "$f"
    done
    # A picture counts by its header and rows, not by how its writer compressed them.
    for f in "$a"/out/*.png; do
        [ -f "$f" ] && [ -f "$b/out/${f##*/}" ] && same_picture "$f" "$b/out/${f##*/}" && cp "$f" "$b/out/${f##*/}"
    done
    # The bot's summary ends with the process's memory, which varies from run to run.
    for f in "$a"/stdout.txt "$b"/stdout.txt; do [ -f "$f" ] && sed -i 's/, memory [0-9]* kB, peak [0-9]* kB$//' "$f"; done
    if diff -r "$a" "$b" >"$work/$name.diff" 2>&1; then
        echo "same     $name ($(find "$a" -type f | wc -l) files)"
    else
        echo "DIFFERS  $name:"
        grep -E '^(Only in|Files|diff)' "$work/$name.diff" | head -5 | sed 's/^/    /'
        failed=1
    fi
}

for script in endless_seed7 timetrial_seed3; do
    options=$(sed -n '2s/^#   pellomar --headless //; 2s/ --script .*//p' "$top/tests/host/scripts/$script.txt")
    # shellcheck disable=SC2086
    both "$script" $options --script "$top/tests/host/scripts/$script.txt" --out OUT/out --log-calls OUT/out/calls.jsonl
    compare "$script"
done

for level in 0 1 2 3; do
    for seed in 1 7; do
        both "bot-L$level-s$seed" --autoplay "$level" --seed "$seed" --frames "$frames" --record OUT/out/game.txt
    done
    compare "bot-L$level-s1"
    compare "bot-L$level-s7"
done

for difficulty in easy hard; do
    for side in base new; do
        bin=$base
        [ "$side" = new ] && bin=$new
        mkdir -p "$work/solver-$difficulty/$side"
        # The last line times the run.
        ("$bin/pellomar_solver" --difficulty "$difficulty" 2>&1 | sed '$d' >"$work/solver-$difficulty/$side/table.txt") &
    done
    compare "solver-$difficulty"
done

[ "$failed" = 0 ] && echo "every outcome is the same" || echo "OUTCOMES DIFFER"
exit "$failed"
