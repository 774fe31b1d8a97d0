#!/usr/bin/env bash
# Sets everything up, then builds and passes every test twice: the release build, and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
ctest --test-dir build --output-on-failure -j2

# The Windows-only branches compile too: every core or command-line source that has one is
# compiled for Windows with MinGW-w64 (they need no library beyond the standard one), and so
# are the command line's Windows-only sources.
for source in $(grep -l '_WIN32' base/*.cpp isis/*.cpp inventory/*.cpp db/*.cpp resources/*.cpp cli/*.cpp) cli/*_windows.cpp; do
  x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Werror -I. -c "$source" -o /dev/null
done
# So do the desktop's hook that centres native dialogs (plain Win32, no Qt) and its Windows test,
# which tools/windows-hook-test.sh runs under Wine.
for source in desktop/win32_centering_hook.cpp desktop/centered_position.cpp tests/windows/dialog_centering_test.cpp; do
  x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Werror -I. -c "$source" -o /dev/null
done

if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEDVORA_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
fi
cmake --build build-asan --target ledvora_tests ledvora_desktop_tests ledvora ledvora-devtool ledvora_resources
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j2
