#!/usr/bin/env bash
# The Windows programs, in one command: installs the cross tools, builds the Windows libraries
# into their cache (tools/windows-deps.sh; a second run costs seconds), builds the programs into
# build-windows/ (build-windows/bin holds the executables with their DLLs and the resources
# folder; build-windows/dist the installer and the portable zip made from them, what a librarian
# receives) and runs their tests under Wine, on a virtual display of their own: the console,
# dialog, window and installer tests need one.
# Arguments are passed to ctest: `tools/windows.sh -R dialog_centering_hook` runs one test.
# LEDVORA_JOBS sets the parallel jobs of the builds and the tests (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LEDVORA_JOBS:-$(nproc)}

prefix=$(tools/windows-deps.sh | tail -n1)

tools/install-packages.sh xvfb

# Configured every time, so that a changed preset reaches an existing build folder.
cmake --preset windows -DLEDVORA_WINDOWS_PREFIX="$prefix" >/dev/null
cmake --build --preset windows -j "$jobs"

scratch=$(mktemp -d)
xvfb_pid=""
finish() {
  WINEPREFIX="$PWD/build-windows/wine" wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap finish EXIT
# The first free display number; Wine's server, started by the first test, stays on it.
source tools/xvfb-display.sh
# A server left from an earlier run may sit on a display that is gone.
WINEPREFIX="$PWD/build-windows/wine" wineserver -k >/dev/null 2>&1 || true
# ... and has ended before the first test starts one of its own.
WINEPREFIX="$PWD/build-windows/wine" wineserver -w >/dev/null 2>&1 || true

# Under load Wine now and then ends a test program at its exit, after the test passed, or leaves
# one hanging: a failed test runs once more, and fails the run only when it fails again.
ctest --preset windows -j "$jobs" --repeat until-pass:2 "$@"
