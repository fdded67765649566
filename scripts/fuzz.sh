#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`: clang, libFuzzer, AddressSanitizer + UBSan) and runs each for SECONDS
# (default 30) on seeds from the assets and the test fixtures. Fails on a crash, a leak, undefined behaviour,
# an input that takes longer than 10 s, or one that needs more than 2 GB. Crashing inputs are kept in
# build/fuzz/artifacts/; the corpus each target grew stays in build/fuzz/corpus/ for the next run.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(tile_map frame_list bitmap_font picture store_file script)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out=build/fuzz
mkdir -p "$out/artifacts"

# Seeds: the files each target reads in the game, from the assets and the tests' fixtures.
seed_files() {
  case "$1" in
    tile_map) find tests assets -name '*.tmx' -o -name '*.tsx' ;;
    frame_list) find tests assets -name '*.plist' ;;
    bitmap_font) find tests assets -name '*.fnt' ;;
    picture) find tests assets -name '*.png' -size -64k ;;
    store_file) find fuzz/seeds/store_file -type f ;;
    script) find tests -path '*scripts/*.txt' ;;
  esac
}

# The store target writes a file per input: on a memory file system when there is one.
[ -d /dev/shm ] && export TMPDIR=/dev/shm

failed=()
for target in "${targets[@]}"; do
  seeds="$out/seeds/$target"
  corpus="$out/corpus/$target"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  while IFS= read -r file; do
    name=$(echo "$file" | tr '/' '_')
    if [ "$target" = picture ]; then
      # The picture target's first byte picks the format its name says: 0 for .png, 2 for .png with each
      # chunk's checksum made right after mutation.
      { printf '\0'; cat "$file"; } > "$seeds/$name"
      { printf '\2'; cat "$file"; } > "$seeds/repaired_$name"
    else
      cp "$file" "$seeds/$name"
    fi
  done < <(seed_files "$target")
  echo "== fuzz_$target: $seconds s, $(ls "$seeds" | wc -l) seeds ==" >&2
  log="$out/$target.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$out/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
       "$corpus" "$seeds" > "$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: ${runs:-?} inputs, clean" >&2
  else
    echo "fuzz_$target: FAILED (see $log and $out/artifacts/)" >&2
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -20 >&2 || true
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
