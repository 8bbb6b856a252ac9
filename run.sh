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
echo "== Editor =="
rm -f out/editor.png
editor_shot=("$host" --editor --editor-shot out/editor.png "$plugin")
if [ -n "${DISPLAY:-}" ]; then
  "${editor_shot[@]}"
else
  xvfb-run -a -s '-screen 0 1280x1024x24' "${editor_shot[@]}"
fi
echo "Rendered a generated dry signal (plucked tones, 6 s plus 4 s of tail) through Halvenor:"
echo "  $PWD/out/halvenor.wav"
if [ -f out/editor.png ]; then
  echo "The editor as a host shows it:"
  echo "  $PWD/out/editor.png"
else
  echo "No editor picture: the plug-in has no editor."
fi
