#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test: the unit and
# plug-in tests, the real-host tests, and the stress tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
./build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 1200)

# The tests that run several threads at once again, with every unit built
# under ThreadSanitizer.
BUILD_DIR=build-tsan ./build.sh -DHALVENOR_TSAN=ON -DHALVENOR_BENCH=OFF
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --output-on-failure --timeout 1200 -j"$(nproc)" \
    -R 'Stress|_stress|Concurrency|ParameterAsync|AudioThread|ModuleLife|MidiControlTest|BasePluginTest|test_halvenor|HalvenorTest|ProductEditorClosing|ProductEditorRestoredSize|VocabularyClosing')

# The readers of outside documents under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer: the saved findings, then a short run of each.
tests/fuzz/run_fuzz.sh
# The editor opened and closed fifty times, two instances side by side and
# the closing cases again under AddressSanitizer (only that program is built).
# No leak check: the module is unloaded before the process ends, so its
# allocations can no longer be told apart.
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.ccache} CCACHE_BASEDIR=$PWD
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DHALVENOR_ASAN=ON -DHALVENOR_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)" --target test_vst_editor_window
(cd build-asan && ASAN_OPTIONS="detect_leaks=0" ctest --output-on-failure --timeout 1200 \
  -R 'EditorWindowConcurrency\.(OpeningAndClosingFifty|TwoInstances|Closing)')
# Rate changes on one host thread against chunks, parameters, MIDI and the
# editor on another, on one instance, under AddressSanitizer too.
cmake --build build-asan -j"$(nproc)" --target test_vst_host_threads
(cd build-asan && ASAN_OPTIONS="detect_leaks=0" ctest --output-on-failure --timeout 1200 -R 'HostThreads_stress')
echo "All tests passed."
