#!/usr/bin/env bash
# Regenerates every committed asset: the three sprite sheets and frame lists, the plain pictures, the stage tileset,
# the stage maps of both stage modes with the fossil gallery map, and the 35 sounds (the shader files and the font
# alias table are kept by hand). Then writes the review pages build/contact_sheet.png and build/stage_sheet.png.
# Needs the packages of scripts/packages.txt (scripts/deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset dev >/dev/null
cmake --build "$build" --target pellomar_art pellomar_sfx pellomar_contact_sheet \
  pellomar_stages pellomar_stage_sheet -j8 >/dev/null

rm -f assets/images/main_game*.png assets/images/main_game*.plist assets/sounds/*.mp3
"$build/bin/pellomar_art" assets
"$build/bin/pellomar_stages" tools/stages assets
tools/sounds/make-sounds.sh "$build/bin/pellomar_sfx" assets
SDL_AUDIODRIVER=dummy "$build/bin/pellomar_contact_sheet" assets "$build/contact_sheet.png"
tools/stages/render-stages.sh "$build/bin/pellomar_stage_sheet" assets "$build/stage_shots" "$build/stage_sheet.png"
echo "assets: $(du -sh assets | cut -f1) in assets/"
