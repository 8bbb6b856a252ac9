#!/usr/bin/env bash
# What an instance costs a host: memory and creation time per further
# instance, and the process's idle CPU with no editor open and with every
# editor open and idle, for 1, 8 and 32 instances at 48000 Hz, for the
# plug-in and for the peer reverb "Dragonfly Hall Reverb". Each count runs in
# a fresh host process (bench_instances) under a private Xvfb; the server's
# own CPU is shown beside the process's. Prints a table, the plug-in's ratios
# to the peer and the targets.
#
# usage: bench/instances.sh [BUILD_DIR]   (default: build)
#   IDLE_SECONDS   length of each idle hold (default 5)
#   COUNTS         instance counts (default "1 8 32")
#   REPEATS        runs per count; each figure is the least of them (default 1)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
peer=/usr/lib/lxvst/DragonflyHallReverb-vst.so
idle="${IDLE_SECONDS:-5}"
counts="${COUNTS:-1 8 32}"
repeats="${REPEATS:-1}"

if [ ! -f "$peer" ]; then
    echo "installing dragonfly-reverb-vst" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends dragonfly-reverb-vst >/dev/null
fi

cmake --build "$build" --target Halvenor bench_instances -j4 >/dev/null
bench="$build/bench/bench_instances"
plugin="$build/Halvenor.so"

work="$(mktemp -d)"
server=0
cleanup() {
    [ "$server" -gt 0 ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A private server, never :0 (the toolkit falls back to it); the first free
# number from 64 on.
for number in $(seq 64 127); do
    Xvfb ":$number" -displayfd 1 -screen 0 1920x1200x24 -nolisten tcp -noreset >"$work/display" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] && break
    wait "$server" 2>/dev/null || true
    server=0
done
if [ "$server" -eq 0 ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# REPEATS runs per count: "key value" lines into $work/NAME-COUNT.N.
run() { # name plugin count
    for repeat in $(seq "$repeats"); do
        "$bench" --count "$3" --idle "$idle" --editors --xserver-pid "$server" "$2" >"$work/$1-$3.$repeat" 2>"$work/err-$1-$3" \
            || { echo "$1 with $3 instances failed:" >&2; cat "$work/err-$1-$3" >&2; }
    done
}
# The least of the runs: other load on the machine only ever adds.
value() { # name count key
    cat "$work/$1-$2".* 2>/dev/null | sed -n "s/^$3 //p" | sort -g | head -n 1
}
ratio() { # a b
    python3 -c "import sys; a, b = sys.argv[1], sys.argv[2]; print('%.2f' % (float(a) / float(b)) if a and b and float(b) != 0 else '-')" "$1" "$2"
}

for count in $counts; do
    run plugin "$plugin" "$count"
    run peer "$peer" "$count"
done

echo "Instances at 48000 Hz, $idle s idle holds, least of $repeats run(s), under Xvfb $DISPLAY"
echo "memory: growth per further instance (after the first); time: VSTPluginMain + effOpen"
echo "CPU: % of one core for the host process [and the X server], idle, editors opened by the host and idled every 40 ms"
echo "sockets: what the plug-ins hold (X connections, and a toolkit's own socket pair) before any editor opened / with all open / after all closed"
printf '%-7s %5s %10s %10s %9s %10s %10s %9s %17s %17s %9s\n' \
    "module" "count" "first MB" "+RSS MB" "+PSS MB" "first ms" "+ms" "editor MB" "CPU closed [X]" "CPU editors [X]" "sockets"
for count in $counts; do
    for name in plugin peer; do
        mb() { local kb; kb="$(value "$name" "$count" "$1")"; [ -n "$kb" ] && python3 -c "print('%.1f' % ($kb / 1024))" || echo "-"; }
        ms() { local v; v="$(value "$name" "$count" "$1")"; echo "${v:--}"; }
        cpu() { local p s; p="$(value "$name" "$count" "$1")"; s="$(value "$name" "$count" "$2")"; echo "${p:--} [${s:--}]"; }
        printf '%-7s %5s %10s %10s %9s %10s %10s %9s %17s %17s %9s\n' "$name" "$count" \
            "$(mb first_rss_kb)" "$(mb further_rss_kb)" "$(mb further_pss_kb)" "$(ms first_create_ms)" "$(ms further_create_ms)" \
            "$(mb editor_rss_kb)" "$(cpu idle_cpu_percent idle_server_cpu_percent)" "$(cpu editors_idle_cpu_percent editors_idle_server_cpu_percent)" \
            "$(ms sockets_closed)/$(ms sockets_open)/$(ms sockets_after_close)"
    done
done

echo
echo "plug-in / peer"
printf '%-5s %9s %9s %9s %12s %12s\n' "count" "+RSS" "+PSS" "+ms" "CPU closed" "CPU editors"
for count in $counts; do
    printf '%-5s %9s %9s %9s %12s %12s\n' "$count" \
        "$(ratio "$(value plugin "$count" further_rss_kb)" "$(value peer "$count" further_rss_kb)")" \
        "$(ratio "$(value plugin "$count" further_pss_kb)" "$(value peer "$count" further_pss_kb)")" \
        "$(ratio "$(value plugin "$count" further_create_ms)" "$(value peer "$count" further_create_ms)")" \
        "$(ratio "$(value plugin "$count" idle_cpu_percent)" "$(value peer "$count" idle_cpu_percent)")" \
        "$(ratio "$(value plugin "$count" editors_idle_cpu_percent)" "$(value peer "$count" editors_idle_cpu_percent)")"
done

echo
echo "targets for the plug-in: at most 15 MB and 40 ms per further instance; with 8 instances"
echo "at most 1 % of a core idle with no editor open and 3 % with all 8 editors open and idle"
check() { # label value limit
    if [ -z "$2" ]; then
        printf '  %-36s %10s  (no figure)\n' "$1" "-"
    else
        python3 -c "import sys; v, l = float(sys.argv[2]), float(sys.argv[3]); print('  %-36s %10.2f  %s (at most %g)' % (sys.argv[1], v, 'met' if v <= l else 'MISSED', l))" "$1" "$2" "$3"
    fi
}
largest="${counts##* }"
further_mb="$(value plugin "$largest" further_pss_kb)"
check "MB per further instance ($largest, PSS)" "$( [ -n "$further_mb" ] && python3 -c "print($further_mb / 1024)")" 15
check "ms per further instance ($largest)" "$(value plugin "$largest" further_create_ms)" 40
check "% CPU, 8 instances, no editor" "$(value plugin 8 idle_cpu_percent)" 1
check "% CPU, 8 instances, 8 editors idle" "$(value plugin 8 editors_idle_cpu_percent)" 3
