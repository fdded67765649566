#!/usr/bin/env bash
# Builds everything and runs every test: the debug build, the AddressSanitizer + UBSan build and the clang build
# (the code must compile cleanly under both compilers' warnings), then each fuzz target for a short while and the
# player bot under the sanitizers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/deps.sh
for preset in dev asan clang; do
  echo "== $preset ==" >&2
  # The JVM tests are part of every run: without a JDK the configure step fails rather than leaving them out.
  cmake --preset "$preset" -DPELLOMAR_WITH_JVM=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# Every file the game reads from outside, fuzzed for 30 s a target (PELLOMAR_FUZZ_SECONDS to change it).
bash scripts/fuzz.sh "${PELLOMAR_FUZZ_SECONDS:-30}"
# The player bot across the built modes under the sanitizers, for about five minutes.
echo "== soak ==" >&2
bash scripts/soak.sh
