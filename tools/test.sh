#!/usr/bin/env bash
# Sets everything up, then builds and passes every test three times: the release build, the
# Windows build under Wine (build-windows/), and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/; last, the fuzz targets are built and each run briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
ctest --test-dir build --output-on-failure -j2

# The Windows programs: cross-built with MinGW-w64 (every Windows-only source with -Werror) and
# their tests run under Wine.
tools/windows.sh

if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEDVORA_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
fi
cmake --build build-asan --target ledvora_tests ledvora_desktop_tests ledvora ledvora-devtool ledvora_resources
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j2

# The fuzz targets' build (clang, libFuzzer), so that it cannot rot; five seconds each.
fuzz/run.sh 5
