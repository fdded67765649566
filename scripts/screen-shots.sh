#!/usr/bin/env bash
# Screenshots of every screen and overlay around play, taken by headless scripts of taps, at 750x1334 (16:9)
# and 1080x2340 (a tall phone): scripts/screen-shots.sh [OUT_DIR] (default build/shots/screens). Each picture
# is NN_name_SIZE.png; a run's own log lines (besides analytics) are printed with the picture's name.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/shots/screens}
program=$top/build/bin/pellomar
[ -x "$program" ] || { echo "build the game first (cmake --build build)"; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME STORE START-ARGS... < SCRIPT: runs SCRIPT (OUT stands for the picture's path without .png) with a
# fresh data folder; STORE is "key=integer,..." written into the store first, or "-".
shot() {
    local name=$1 store=$2
    shift 2
    local dir=$work/$name-$size
    mkdir -p "$dir/data"
    sed "s#OUT#$out/${name}_$size#g" >"$dir/script.txt"
    if [ "$store" != "-" ]; then
        python3 - "$dir/data/store.sqlite" "$store" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
for pair in sys.argv[2].split(","):
    key, value = pair.split("=")
    db.execute("INSERT INTO kv VALUES(?, 'i', ?)", (key, int(value)))
db.commit()
EOF
    fi
    "$program" --headless --screen "$size" --data "$dir/data" --seed 7 --script "$dir/script.txt" \
        --log-calls "$dir/calls.jsonl" "$@" || echo "[$name $size] FAILED"
    grep -h '"log"' "$dir/calls.jsonl" | grep -v 'analytics event\|pellomar starting\|app_init' |
        sed "s/^/[$name $size] /" || true
}

# 80 shots across the board, then the results of the lost endless game. The same taps last longer on a taller
# screen (its wall has further to sink): at 1080x2340 the game ends about 2470 frames after the last shot, so
# both sizes wait 2900 frames, enough for the results to have come in.
lose() {
    echo "frames 60"
    for i in $(seq 1 80); do
        echo "tap $(((i * 53) % 300 + 40)) 450"
        echo "frames 40"
    done
    echo "frames 2900"
    echo "screenshot OUT.png"
}

# stage_root NAME FIXTURE: an asset root whose easy stage 1 is FIXTURE (a map of tests/host/stages), the rest the
# repository's; prints its path.
stage_root() {
    local root=$work/assets-$1
    if [ ! -d "$root" ]; then
        mkdir -p "$root/data"
        for part in images sounds res fonts; do ln -s "$top/assets/$part" "$root/$part"; done
        for file in "$top"/assets/data/*; do ln -s "$file" "$root/data/"; done
        rm -f "$root/data/easy_stage_01.tmx"
        cp "$top/tests/host/stages/$2" "$root/data/easy_stage_01.tmx"
    fi
    echo "$root"
}

# The stage with the shortest stomp interval: "difficulty level interval", or nothing without stage files.
stomping_stage() {
    local best="" file every level difficulty
    for file in "$top"/assets/data/*_stage_*.tmx; do
        [ -f "$file" ] || continue
        every=$(sed -nE 's/.*name="stepFall" type="int" value="([0-9]+)".*/\1/p' "$file")
        [ -n "$every" ] && [ "$every" -gt 0 ] || continue
        level=$(basename "$file" .tmx)
        level=$((10#${level##*_}))
        case $(basename "$file") in normal_*) difficulty=1 ;; hard_*) difficulty=2 ;; *) difficulty=0 ;; esac
        if [ -z "$best" ] || [ "$every" -lt "${best##* }" ]; then best="$difficulty $level $every"; fi
    done
    echo "$best"
}

# N shots straight up, a second apart, the picture taken while the last one's stomp moves the wall (the shot
# flies further on a tall phone, where the stage stands higher).
stomp() {
    echo "frames 130"
    for i in $(seq 1 "$1"); do
        [ "$i" -gt 1 ] && echo "frames 60"
        echo "tap 187 560"
    done
    if [ "$size" = 1080x2340 ]; then echo "frames 31"; else echo "frames 23"; fi
    echo "screenshot OUT.png"
}

for size in 750x1334 1080x2340; do
    printf 'frames 8\nscreenshot OUT.png\n' | shot 01_splash_logo_fading_in -
    printf 'frames 100\nscreenshot OUT.png\n' | shot 02_splash_logo -
    printf 'frames 80\nscreenshot OUT.png\n' | shot 03_select - --start select
    printf 'frames 80\ntap-node 3/#0\nframes 30\nscreenshot OUT.png\n' | shot 04_select_settings - --start select
    printf 'frames 80\ntap-node 3/#0\nframes 30\ntap-node 8/2/#0\ntap-node 8/2/#1\nframes 2\nscreenshot OUT.png\n' |
        shot 05_select_settings_off - --start select
    for mode in 0 1 2; do
        printf 'frames 60\nscreenshot OUT.png\n' | shot "06_title_mode$mode" - --start title --mode "$mode"
    done
    printf 'frames 60\nscreenshot OUT.png\n' | shot 07_fossil_title - --start title --mode 3
    printf 'frames 60\ntap-node 3/#2\nframes 30\nscreenshot OUT.png\n' | shot 08_fossil_gallery - --start title --mode 3
    printf 'frames 120\nscreenshot OUT.png\n' | shot 09_game_endless - --start game --mode 0 --difficulty 1
    printf 'frames 120\ntap-node 4/#0\nframes 30\nscreenshot OUT.png\n' | shot 10_pause - --start game --mode 0 --difficulty 1
    printf 'frames 120\nend-game lost 2970\nframes 200\nscreenshot OUT.png\n' |
        shot 11_results_endless_lost - --start game --mode 0 --difficulty 0
    lose | shot 12_results_endless_played - --start game --mode 0 --difficulty 0
    # Games reached through their difficulty screen, end-game standing in for play (the fossil board is still
    # missing); a cleared stomp-puzzle stage shows its results after its 4 s banner.
    printf 'frames 60\ntap-node 3/#1\nframes 90\nend-game cleared 1200\nframes 340\nscreenshot OUT.png\n' |
        shot 13_results_puzzle_cleared - --start title --mode 1
    printf 'frames 60\ntap-node 3/#1\nframes 90\nend-game lost 1200\nframes 200\nscreenshot OUT.png\n' |
        shot 14_results_puzzle_lost - --start title --mode 1
    printf 'frames 60\ntap-node 3/#2\nframes 90\nend-game cleared 95.7\nframes 200\nscreenshot OUT.png\n' |
        shot 15_results_timetrial_cleared - --start title --mode 2
    printf 'frames 60\ntap-node 3/#0\nframes 90\nend-game lost 800\nframes 200\nscreenshot OUT.png\n' |
        shot 16_results_fossil_lost - --start title --mode 3
    # "Ranking" on the results: the desktop's high-score table, with the game just ended.
    printf 'frames 120\nend-game lost 2970\nframes 200\ntap-node 9/2/#1/#2\nframes 30\nscreenshot OUT.png\n' |
        shot 18_high_score_table - --start game --mode 0 --difficulty 0
    # The fossil challenge: strategic stage 1 at the start and at the clock's warning (33.3 s after the first
    # shot), panic creeping, the anchor cut loose falling with its fragment, the gallery revealing it, and the
    # gallery with 20 fragments won.
    printf 'frames 150\nscreenshot OUT.png\n' | shot 22_fossil_strategic_start - --start game --mode 3 --difficulty 0
    printf 'frames 150\ntap 330 560\nframes 2010\nscreenshot OUT.png\n' |
        shot 23_fossil_clock_warning - --start game --mode 3 --difficulty 0
    printf 'frames 150\ntap 330 560\nframes 1800\nscreenshot OUT.png\n' |
        shot 24_fossil_panic_creep - --start game --mode 3 --difficulty 1
    printf 'frames 150\nend-game cleared 1200\nframes 25\nscreenshot OUT.png\n' |
        shot 25_fossil_anchor_falling - --start game --mode 3 --difficulty 0
    printf 'frames 150\nend-game cleared 1200\nframes 400\nscreenshot OUT.png\n' |
        shot 26_fossil_cleared_gallery_reveal fossil_stage_0=4 --start game --mode 3 --difficulty 0
    printf 'frames 60\ntap-node 3/#2\nframes 30\nscreenshot OUT.png\n' |
        shot 27_fossil_gallery_20_won fossil_stage_0=21 --start title --mode 3
    # The twelfth game end offers the rate popup; its close button shows 1.5 s later.
    printf 'frames 120\nend-game lost 500\nframes 150\nscreenshot OUT.png\nframes 100\nscreenshot OUT_close.png\n' |
        shot 17_rate_popup game_end_timed=11 --start game --mode 0 --difficulty 0
    # The stomp puzzle: stages under their caption, a stomp, a clear's banner half typed, a stage lost.
    for stage in easy:0:1 easy:0:7 easy:0:16 easy:0:26 easy:0:30 normal:1:21 hard:2:12; do
        IFS=: read -r name difficulty level <<<"$stage"
        printf 'frames 130\nscreenshot OUT.png\n' |
            shot "18_puzzle_${name}_$(printf %02d "$level")" - --start game --mode 1 --difficulty "$difficulty" --level "$level"
    done
    read -r difficulty level every <<<"$(stomping_stage)" || true
    if [ -n "${every:-}" ]; then
        stomp "$every" | shot 19_puzzle_stomp - --start game --mode 1 --difficulty "$difficulty" --level "$level"
    fi
    printf 'frames 125\ntap 187 560\nframes 84\nscreenshot OUT.png\nframes 300\nscreenshot OUT_results.png\n' |
        shot 20_puzzle_cleared_banner - --assets "$(stage_root clear one_shot_clear.tmx)" --start game --mode 1 \
            --difficulty 0 --level 1
    printf 'frames 345\nscreenshot OUT.png\nframes 180\nscreenshot OUT_results.png\n' |
        shot 21_puzzle_lost - --assets "$(stage_root lost on_the_line.tmx)" --start game --mode 1 --difficulty 0 --level 1
done
echo "screenshots in $out"
