#!/usr/bin/env bash
# Records the replay fixtures again (tests/host/recordings/) from the seeded scripted games, after a change
# that means to change how a game plays: the replay tests hold the game to these recordings.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${PELLOMAR:-$top/build/bin/pellomar}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
record() {  # record NAME SCRIPT START-OPTIONS...
  local name=$1 script=$2
  shift 2
  (cd "$work" && "$program" --headless --data "$work/data-$name" --assets "$top/assets" "$@" \
    --script "$top/$script" --record "$top/tests/host/recordings/$name.txt" > /dev/null 2>&1)
  echo "$name: $(grep -c '^checkpoint' "$top/tests/host/recordings/$name.txt") checkpoints" >&2
}
record endless_seed7 tests/host/scripts/endless_seed7.txt --start game --mode 0 --difficulty 0 --seed 7
record timetrial_seed3 tests/host/scripts/timetrial_seed3.txt --start game --mode 2 --difficulty 1 --seed 3
