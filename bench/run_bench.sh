#!/usr/bin/env bash
# CPU cost of the plug-in per quality grade against the peer reverb
# "Dragonfly Hall Reverb" at its defaults, rendered through the project's host
# tool over the same input: 60 s of stereo noise bursts at 48000 Hz in
# 512-sample blocks, then 44100 and 96000 Hz, a mono input (one channel, which
# the host feeds to both inputs) and an all-silent input. Prints CPU seconds
# per audio second and each grade's ratio to the peer, then the engine's
# memory per instance. Each figure is the least of REPEATS runs (default 3),
# which keeps other load on the machine out of the comparison.
#
# usage: bench/run_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
peer=/usr/lib/lxvst/DragonflyHallReverb-vst.so
seconds=60
block=512
repeats="${REPEATS:-3}"

if [ ! -f "$peer" ]; then
    echo "the peer reverb is missing (Debian package dragonfly-reverb-vst); running deps.sh" >&2
    "$here/../deps.sh"
    [ -f "$peer" ] || { echo "$peer is still missing: install dragonfly-reverb-vst" >&2; exit 1; }
fi

cmake --build "$build" --target Halvenor vsthost bench_reverb -j3 >/dev/null
host="$build/tools/vsthost"
plugin="$build/Halvenor.so"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Input files: bursts of 0.1 s of noise at half scale every 0.5 s.
make_input() { # name rate channels silent
    python3 - "$work/$1.wav" "$2" "$3" "$4" "$seconds" <<'PY'
import random, struct, sys, wave
path, rate, channels, silent, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1", int(sys.argv[5])
random.seed(1)
period, burst = rate // 2, rate // 10
frames = bytearray()
for n in range(rate * seconds):
    on = not silent and n % period < burst
    for c in range(channels):
        frames += struct.pack("<h", int(random.uniform(-0.5, 0.5) * 32767) if on else 0)
with wave.open(path, "wb") as out:
    out.setnchannels(channels)
    out.setsampwidth(2)
    out.setframerate(rate)
    out.writeframes(bytes(frames))
PY
}

# The grade comes from the user settings beside the module, so every grade
# runs from its own folder.
words=(low medium high highest)
for grade in 0 1 2 3; do
    mkdir -p "$work/grade$grade"
    cp "$plugin" "$work/grade$grade/Halvenor.so"
    cat >"$work/grade$grade/Halvenor.ini" <<INI
<?xml version="1.0" encoding="UTF-8"?>
<UserSettings application="Halvenor">
  <QualitySettings default="${words[$grade]}"/>
</UserSettings>
INI
done

cpu_per_second() { # plugin input.wav
    for _ in $(seq "$repeats"); do
        "$host" --input "$2" --block "$block" --bench "$1" 2>/dev/null | sed -n 's/^CPU seconds per audio second: //p'
    done | sort -g | head -n 1
}

printf '%-22s %-8s %12s %8s\n' "input" "plugin" "CPU s/s" "ratio"
run_case() { # label name rate channels silent
    make_input "$2" "$3" "$4" "$5"
    local peer_cost
    peer_cost="$(cpu_per_second "$peer" "$work/$2.wav")"
    printf '%-22s %-8s %12.6f %8s\n' "$1" "peer" "$peer_cost" "1"
    for grade in 0 1 2 3; do
        local cost
        cost="$(cpu_per_second "$work/grade$grade/Halvenor.so" "$work/$2.wav")"
        printf '%-22s %-8s %12.6f %8.3f\n' "$1" "grade $grade" "$cost" "$(python3 -c "print($cost / $peer_cost if $peer_cost > 0 else 0)")"
    done
}

run_case "stereo 48000 Hz" stereo48 48000 2 0
run_case "stereo 44100 Hz" stereo44 44100 2 0
run_case "stereo 96000 Hz" stereo96 96000 2 0
run_case "mono 48000 Hz" mono48 48000 1 0
run_case "silence 48000 Hz" silent48 48000 2 1

echo
"$build/bench/bench_reverb" --benchmark_filter=InstanceBytes 2>/dev/null | sed -n 's/^InstanceBytes\/\([0-9]*\).*bytes=\([0-9.]*[kMG]*\).*/engine bytes per instance at \1 Hz: \2/p'
