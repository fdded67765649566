#!/usr/bin/env bash
# tools/stages/render-stages.sh <pellomar_stage_sheet> <asset root> <work folder> <out.png>
# Draws every stage map and the fossil gallery map with Tiled's tmxrasterizer (the settings group "Top" left
# out), then lays the pictures on one captioned review page.
set -euo pipefail
sheet_tool=$1 assets=$2 work=$3 out=$4
rm -rf "$work"
mkdir -p "$work" "$work/runtime"
chmod 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
for map in "$assets"/data/*_stage_*.tmx "$assets"/data/Fossil/Fosil_stage_*.tmx; do
  tmxrasterizer --scale 0.25 --hide-layer Top "$map" "$work/$(basename "${map%.tmx}").png" 2>/dev/null
done
tmxrasterizer --scale 0.5 "$assets/data/Fossil/Fossil_select.tmx" "$work/Fossil_select.png" 2>/dev/null
"$sheet_tool" "$assets" "$work" "$out"
