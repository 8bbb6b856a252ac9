#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the plug-in and renders a generated
# dry signal through it with the project's host tool.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
./build.sh
mkdir -p out
host=build/tools/vsthost
plugin=build/Halvenor.so
echo "== What the plug-in reports =="
"$host" --info --params "$plugin"
echo "== Rendering =="
"$host" --generate pluck --length 6 --tail 4 --rate 44100 --block 512 \
  --output out/halvenor.wav --bench "$plugin"
echo "Rendered a generated dry signal (plucked tones, 6 s plus 4 s of tail) through Halvenor:"
echo "  $PWD/out/halvenor.wav"
