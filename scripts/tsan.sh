#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer (a build of its own, build-tsan/) and runs the
# tests that start threads: the serial readers, the read-ahead and window-keeper threads (the
# playbacks too), the network source and the share, the terminal input, the device claim's
# link test, and the stop test's terminal reader. Any report of the sanitizer fails the test it
# appears in.
# Usage: tsan.sh [CTEST-ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVESTOR_WERROR=ON -DVESTOR_TSAN=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target vestor_tests vestor
threaded='^(Stops/StopFlushes|DeviceLock|DeviceOptions|PosixSerial|SerialLineTermios|PtyLink|FlashLineSpeed|ReadAheadFileTest|Playback|KorvanePlayback|NmeaPlayback|PipeInput|Share|CasterTest|Sources/CasterStream|SilentCasterTest|NetworkOptions)\.'
# A report makes the test exit non-zero; the history size keeps the reports' second stacks.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$build"
ctest --output-on-failure -j "$jobs" -R "$threaded" "$@"
