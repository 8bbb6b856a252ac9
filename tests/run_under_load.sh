#!/usr/bin/env bash
# Runs the tests again and again while busy processes keep every core
# occupied, to find the tests that pass only on a quiet machine. The busy
# processes are stopped however the run ends.
#
# usage: tests/run_under_load.sh [options] [-- ctest arguments]
#   -b N        busy processes (default: the number of cores)
#   -r N        rounds: each test up to N times until it fails (default 3)
#   -j N        tests at once (default 4)
#   -d DIR      build folder whose tests run (default: build)
#   --whole     run ./test.sh N times instead (setup, both builds, sanitizers)
# e.g. tests/run_under_load.sh -d build-tsan -- -R 'Concurrency'
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
busy="$(nproc)"
rounds=3
jobs=4
build="$here/build"
whole=0
while [ $# -gt 0 ]; do
  case "$1" in
    -b) busy="$2"; shift 2 ;;
    -r) rounds="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    -d) build="$(cd "$2" && pwd)"; shift 2 ;;
    --whole) whole=1; shift ;;
    --) shift; break ;;
    *) echo "run_under_load.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

pids=()
stop_busy() {
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
}
trap stop_busy EXIT
trap 'stop_busy; exit 130' INT TERM

for _ in $(seq "$busy"); do
  yes >/dev/null &
  pids+=($!)
done
echo "run_under_load.sh: $busy busy processes, $rounds rounds" >&2

status=0
if [ $whole -eq 1 ]; then
  for round in $(seq "$rounds"); do
    echo "run_under_load.sh: ./test.sh, round $round of $rounds" >&2
    "$here/test.sh" || { status=$?; echo "run_under_load.sh: round $round failed" >&2; break; }
  done
else
  (cd "$build" && ctest -j"$jobs" --repeat until-fail:"$rounds" --output-on-failure --timeout 1200 "$@") || status=$?
fi
stop_busy
exit $status
