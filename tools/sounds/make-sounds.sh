#!/usr/bin/env bash
# Makes the 35 MP3 files of <asset root>/sounds from the sources in this folder:
#   pellomar_sfx synthesises the effects and the music loops, espeak-ng speaks voices.tsv, sox treats the voices and
#   evens out the loudness, lame encodes.
# Usage: make-sounds.sh <pellomar_sfx binary> <asset root>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sfx_bin=$1
out="$2/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$sfx_bin" "$work/raw" >/dev/null

while IFS=$'\t' read -r name words voice pitch speed treatment; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -a 180 -w "$work/$name.speech.wav" "$words"
  # Trim the silence around the words, make headroom (the level is set again below) so the pitch shift, drive and
  # reverb never clip, treat them, then leave a short tail for the reverb.
  # shellcheck disable=SC2086
  sox -R -D "$work/$name.speech.wav" -r 44100 -c 1 "$work/$name.treated.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse gain -10 $treatment pad 0 0.05
  sox -R -D "$work/$name.treated.wav" "$work/raw/$name.wav" fade 0.005 -0 0.05
done < "$here/voices.tsv"

rms_db() { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }

# Loudness: music a little under the effects, every effect at the same RMS level.
for wav in "$work"/raw/*.wav; do
  name=$(basename "$wav" .wav)
  if [[ "$name" == BGM_* ]]; then target=-20; rate=96; else target=-16; rate=64; fi
  gain=$(awk -v t="$target" -v r="$(rms_db "$wav")" 'BEGIN {printf "%.2f", t - r}')
  # A limiter only where the level goes up, so peaks never clip; then a decibel of headroom for the encoder, whose
  # frames can overshoot a peak that sits at full scale.
  if awk -v g="$gain" 'BEGIN {exit !(g > 0)}'; then limit=-l; else limit=; fi
  sox -R -D "$wav" "$work/$name.level.wav" gain $limit "$gain" gain -1
  lame --quiet --noreplaygain -q 2 -m m -b "$rate" "$work/$name.level.wav" "$out/$name.mp3"
done
echo "sounds: $(ls "$out"/*.mp3 | wc -l) files in $out"
