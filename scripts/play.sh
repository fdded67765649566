#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (see --help).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target pellomar
exec build/bin/pellomar "$@"
