#!/usr/bin/env bash
# Builds the fuzz targets with clang (into build-fuzz/, or $FUZZ_BUILD_DIR),
# replays the saved findings, then fuzzes each target for $FUZZ_SECONDS
# seconds (default 8) on a copy of its seed corpus. Exits non-zero on any
# crash, sanitizer report, timeout, leak or round-trip mismatch, and prints
# the reproducer. Longer runs: FUZZ_SECONDS=600 tests/fuzz/run_fuzz.sh
# Only some targets: FUZZ_TARGETS="bank preset" tests/fuzz/run_fuzz.sh
# Keep the grown corpora: FUZZ_KEEP=some/folder tests/fuzz/run_fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
fuzz_dir=$root/tests/fuzz
build_dir=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
seconds=${FUZZ_SECONDS:-8}
targets=${FUZZ_TARGETS:-"chunk_state program_state settings preset bank midi_map"}

export CCACHE_DIR=${CCACHE_DIR:-$root/.ccache} CCACHE_BASEDIR=$root
CC=clang-14 CXX=clang++-14 cmake -S "$fuzz_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHALVENOR_ROOT="$root" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" >/dev/null

# Sanitizer reports end the run; the toolkit's shutdown is never reached
# (the product stays alive to the end), so leaks are real ones.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

work=$(mktemp -d "${TMPDIR:-/tmp}/halvenor-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
artifacts=$build_dir/artifacts
mkdir -p "$artifacts"

options=(-max_len=65536 -timeout=10 -rss_limit_mb=2048 -dict="$fuzz_dir/halvenor.dict" -print_final_stats=1)
failed=()

report()
{
    local target=$1 log=$2
    echo "---- $target failed; the end of its log:"
    tail -n 60 "$log"
    for crash in "$work/$target"/crash-* "$work/$target"/timeout-* "$work/$target"/leak-* "$work/$target"/oom-*; do
        [ -e "$crash" ] || continue
        cp "$crash" "$artifacts/$target-$(basename "$crash")"
        echo "reproducer: $build_dir/fuzz_$target $artifacts/$target-$(basename "$crash")"
        head -c 600 "$crash" | od -c | head -n 20
    done
    failed+=("$target")
}

for target in $targets; do
    binary=$build_dir/fuzz_$target
    mkdir -p "$work/$target/corpus"
    cp "$fuzz_dir/corpus/$target"/* "$work/$target/corpus/"
    log=$work/$target/log

    # The findings saved so far must run clean.
    if [ -d "$fuzz_dir/findings/$target" ]; then
        echo "== $target: replaying the saved findings"
        if ! (cd "$work/$target" && "$binary" "${options[@]}" "$fuzz_dir/findings/$target"/*) >"$log" 2>&1; then
            report "$target" "$log"
            continue
        fi
    fi

    echo "== $target: fuzzing for ${seconds}s"
    if (cd "$work/$target" && "$binary" "${options[@]}" -max_total_time="$seconds" \
            -artifact_prefix="$work/$target/" "$work/$target/corpus") >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^#[0-9]+ +DONE' "$log" | tr '\n' ' '
        echo
        if [ -n "${FUZZ_KEEP:-}" ]; then
            mkdir -p "$FUZZ_KEEP/$target"
            cp "$work/$target/corpus"/* "$FUZZ_KEEP/$target/"
        fi
    else
        report "$target" "$log"
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzz targets that failed: ${failed[*]} (reproducers in $build_dir/artifacts/)"
    exit 1
fi
echo "Fuzz targets ran clean."
