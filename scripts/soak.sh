#!/usr/bin/env bash
# The player bot under AddressSanitizer + UBSan: it plays every built mode from the menus, headless, for
# HOURS of wall time (default 0.083, about five minutes, as CI runs it), in runs of at most 30 minutes that
# take the bot's levels 0, 1, 2, 3 in turn, each with a seed of its own. Fails on any sanitizer report or
# a run that does not end cleanly. Writes the figures (games, frames, simulated minutes, memory at the start
# and the end of each run) to summary.txt in $SOAK_DIR (default build/asan/soak).
#
#   scripts/soak.sh [HOURS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
hours=${1:-0.083}
total=$(awk -v h="$hours" 'BEGIN { s = int(h * 3600); if (s < 20) s = 20; print s }')
chunk=$(( total < 1800 ? total : 1800 ))
# Short soaks still visit every level once.
(( total < 1800 )) && chunk=$(( total / 4 > 20 ? total / 4 : 20 ))

program=build/asan/bin/pellomar
if [[ ! -x $program ]]; then
  cmake --preset asan -DPELLOMAR_WITH_JVM=ON >/dev/null
  cmake --build --preset asan --target pellomar
fi
out=${SOAK_DIR:-build/asan/soak}
rm -rf "$out"
mkdir -p "$out"
summary=$out/summary.txt
: >"$summary"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
start=$(date +%s)
run=0
failed=0
while (( $(date +%s) - start < total )); do
  left=$(( total - ($(date +%s) - start) ))
  limit=$(( left < chunk ? left : chunk ))
  (( limit < 5 )) && break
  level=$(( run % 4 ))
  seed=$(( 1000 + run ))
  log=$out/run-$run.log
  status=0
  # The frame budget is out of reach; the time limit stops the run, which then ends as a budget would.
  timeout --signal=TERM --kill-after=60 "$limit" \
    "$program" --headless --autoplay "$level" --seed "$seed" --frames 1000000000 \
    --data "$out/data-$run" >"$log" 2>"$out/run-$run.err" || status=$?
  first=$(grep -m1 '^autoplay:' "$log" || true)
  last=$(grep '^autoplay:' "$log" | tail -1 || true)
  reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/run-$run.err" || true)
  echo "run $run level $level seed $seed ${limit}s status $status sanitizer reports $reports" >>"$summary"
  echo "  start: ${first#autoplay: }" >>"$summary"
  echo "  end:   ${last#autoplay: }" >>"$summary"
  if (( status != 0 && status != 124 )) || (( reports > 0 )) || [[ -z $last ]]; then
    failed=1
    echo "soak: run $run failed (status $status, $reports sanitizer reports); see $out/run-$run.err" >&2
  fi
  run=$(( run + 1 ))
done

frames=$(grep -h '^  end:' "$summary" | sed -E 's/.*frames ([0-9]+).*/\1/' | awk '{ s += $1 } END { print s + 0 }')
games=$(grep -h '^  end:' "$summary" | sed -E 's/.*games ended ([0-9]+).*/\1/' | awk '{ s += $1 } END { print s + 0 }')
echo "soak: $run runs, $games games played, $frames frames ($(( frames / 3600 )) simulated minutes) in $(( $(date +%s) - start )) s" | tee -a "$summary"
cat "$summary"
exit $failed
