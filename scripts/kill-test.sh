#!/usr/bin/env bash
# Kills a writing game N times (default 1000) and checks after each kill that the store opens as it is and holds
# every write the game had acknowledged. Builds the debug preset first.
#   scripts/kill-test.sh [N]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
rounds=${1:-1000}
cmake --preset dev -DPELLOMAR_WITH_JVM=ON >/dev/null
cmake --build --preset dev --target host_tests pellomar
PELLOMAR_KILL_ROUNDS="$rounds" build/bin/host_tests --gtest_filter='GameKill.*'
