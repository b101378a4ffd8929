#!/bin/bash
# Makes the compressed waves of DecoderTest and ChimeTest, and what sox decodes them to:
# a sweep, then noise, loud enough to clip, in mono at 8 kHz and stereo at 22.05 kHz.
set -euo pipefail
# The same noise on every run.
export SOX_OPTS=-R
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 8000 -b 16 -c 1 "$work/mono.wav" synth 0.2 sine 200-3500 synth 0.2 whitenoise amod 30 gain -1
sox -n -r 22050 -b 16 -c 2 "$work/stereo.wav" synth 0.1 sine 300-5000 sine 1000 synth 0.1 whitenoise amod 20
for codec in ima-adpcm ms-adpcm; do
    sox "$work/mono.wav" -e "$codec" "$codec-mono.wav"
    sox "$work/stereo.wav" -e "$codec" "$codec-stereo.wav"
done
sox "$work/mono.wav" -e gsm-full-rate gsm-mono.wav
for wave in *-mono.wav *-stereo.wav; do
    sox "$wave" -e signed-integer -b 16 -L -t raw "${wave%.wav}.s16"
done
# 2100 frames (not whole blocks of any of the three) of a loud tone that
# starts and ends at its peak, for the length that the player plays.
sox -r 8000 -n -b 16 -c 1 "$work/tone.wav" synth 2100s sine 440 0 25 gain -3
for codec in ima-adpcm ms-adpcm gsm-full-rate; do
    tone="tone-${codec%-full-rate}"
    sox "$work/tone.wav" -e "$codec" "$tone.wav"
    sox "$tone.wav" -e signed-integer -b 16 -L -t raw "$tone.s16"
done
# Copies cut off inside a block, after two whole ones or before the first
# ends, and what sox decodes of them: the short block as far as it goes.
cut() { head -c "$3" "$1.wav" >"$2.wav"; sox "$2.wav" -e signed-integer -b 16 -L -t raw "$2.s16" 2>/dev/null; }
cut ima-adpcm-mono ima-adpcm-mono-cut $((60 + 2 * 256 + 100))
cut ima-adpcm-mono ima-adpcm-mono-short $((60 + 100))
cut ms-adpcm-stereo ms-adpcm-stereo-cut $((90 + 1024 + 301))
cut ms-adpcm-mono ms-adpcm-mono-short $((90 + 100))
