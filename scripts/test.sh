#!/usr/bin/env bash
# Builds everything and runs every test: the debug build, then the AddressSanitizer + UBSan build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
for preset in dev asan; do
  echo "== $preset ==" >&2
  # The JVM tests are part of every run: without a JDK the configure step fails rather than leaving them out.
  cmake --preset "$preset" -DPELLOMAR_WITH_JVM=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# The player bot across the built modes under the sanitizers, for about five minutes.
echo "== soak ==" >&2
bash scripts/soak.sh
