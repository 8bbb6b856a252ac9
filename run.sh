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
"$host" info "$plugin"
"$host" render "$plugin" --signal plucks --seconds 8 --rate 44100 --block 512 \
  --dry-out out/dry.wav --out out/halvenor.wav
echo "Dry signal: $PWD/out/dry.wav"
echo "Through Halvenor: $PWD/out/halvenor.wav"
