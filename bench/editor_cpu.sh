#!/usr/bin/env bash
# CPU of the host process (vsthost) with the editor closed and open, each
# without and with audio playing in real time: process CPU seconds per second
# over a hold of HOLD_SECONDS (default 20). Runs under Xvfb when DISPLAY is
# not set. Usage: bench/editor_cpu.sh [BUILD_DIR]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi
cd "$(dirname "$0")/.."
build=${1:-build}
host=$build/tools/vsthost
plugin=$build/Halvenor.so
hold=${HOLD_SECONDS:-20}
if [ ! -x "$host" ] || [ ! -f "$plugin" ]; then
  echo "build first: ./build.sh (or BUILD_DIR=$build ./build.sh)" >&2
  exit 1
fi

measure() {
  local label=$1
  shift
  local line
  line=$("$host" --bench --hold "$hold" --rate 48000 --block 512 "$@" "$plugin" | grep '^hold:')
  printf '%-32s %s\n' "$label" "${line##*: }"
}

echo "process CPU seconds per second, ${hold} s each, 48000 Hz, 512-sample blocks"
measure "editor closed, no audio"
measure "editor closed, audio playing" --play
measure "editor open, no audio" --editor
measure "editor open, audio playing" --editor --play
