#!/usr/bin/env bash
# Builds the game, the engine and the tests for ARM64 with Debian's cross toolchain, runs the tests under
# qemu-aarch64, then replays the seeded scripted games on both processors and checks they end in the same
# state (the dumps and what the program printed must be identical), and replays the games recorded on x86-64
# on both, each held to the recording's checkpoints.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
bash scripts/deps.sh scripts/packages-arm64.txt

echo "== arm64 ==" >&2
cmake --preset arm64 >/dev/null
cmake --build --preset arm64
# The kill test needs its writers to get through some writes before each kill: under the emulator they are
# several times slower, so it runs alone, after the rest. The whole-game damage proofs and the comparisons of
# whole games with a window's drawing redraw every frame twice and take minutes each under the emulator; the
# damage test of every kind of change and the comparison of every kind of quad still run.
ctest --preset arm64 -E 'KeyValueStoreCrash|DamageProof|OffscreenPicture'
ctest --preset arm64 -R KeyValueStoreCrash -j1

echo "== the same games on x86-64 and ARM64 ==" >&2
cmake --preset dev >/dev/null
cmake --build --preset dev --target pellomar
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
replay() {  # replay NAME SCRIPT START-OPTIONS...
  local name=$1 script=$2
  shift 2
  for arch in x86-64 arm64; do
    local dir="$out/$name/$arch" run=()
    mkdir -p "$dir"
    [ "$arch" = arm64 ] && run=(qemu-aarch64 -L /) && program=build/arm64/bin/pellomar || program=build/bin/pellomar
    (cd "$dir" && "${run[@]}" "$top/$program" --headless --data "$dir/data" --assets "$top/assets" "$@" \
      --script "$top/$script" 2>&1 | sed "s|$dir|DIR|g" > output.txt)
  done
  local differing=0
  for file in "$out/$name/x86-64"/*.json "$out/$name/x86-64/output.txt"; do
    if ! cmp -s "$file" "$out/$name/arm64/$(basename "$file")"; then
      echo "$name: $(basename "$file") differs between x86-64 and ARM64" >&2
      differing=1
    fi
  done
  [ $differing -eq 0 ] && echo "$name: the same end on both ($(ls "$out/$name/x86-64"/*.json | wc -l) dumps)" >&2
  [ $differing -eq 0 ] || status=1
}
replay endless-seed7 tests/host/scripts/endless_seed7.txt --start game --mode 0 --difficulty 0 --seed 7
replay timetrial-seed3 tests/host/scripts/timetrial_seed3.txt --start game --mode 2 --difficulty 1 --seed 3

# Recordings made on x86-64 (tests/host/recordings/): each processor replays them and holds the game to every
# recorded checkpoint; a replay that differs names the frame and the field, its dumps kept beside its copy.
replay_recording() {  # replay_recording NAME RECORDING
  local name=$1 recording=$2
  for arch in x86-64 arm64; do
    local dir="$out/recorded-$name/$arch" run=()
    mkdir -p "$dir"
    cp "$top/$recording" "$top/$recording.states" "$dir/"
    [ "$arch" = arm64 ] && run=(qemu-aarch64 -L /) && program=build/arm64/bin/pellomar || program=build/bin/pellomar
    if (cd "$dir" && "${run[@]}" "$top/$program" --headless --data "$dir/data" --assets "$top/assets" \
          --script "$(basename "$recording")" > output.txt 2>&1); then
      echo "$name: the recorded game replays to its end on $arch ($(grep -c '^checkpoint' "$dir/$(basename "$recording")") checkpoints)" >&2
    else
      echo "$name: the replay on $arch differs from the recording: $(grep 'differs' "$dir/output.txt")" >&2
      status=1
    fi
  done
}
replay_recording endless tests/host/recordings/endless_seed7.txt
replay_recording time-trial tests/host/recordings/timetrial_seed3.txt
exit $status
