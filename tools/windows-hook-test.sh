#!/usr/bin/env bash
# Builds the desktop's dialog centring hook test as a real Windows program with MinGW-w64 and
# runs it under Wine, on a virtual X display of its own, alone: the Windows build runs the same
# test through CTest (tools/windows.sh). Returns the program's exit status.
#
# The Wine prefix is a folder of its own in the user's cache (LEDVORA_GUI_WINEPREFIX names
# another), created on the first run: its wine server and helper processes must run on this
# script's display, which a prefix shared with other tests cannot promise.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 xvfb)
tools/install-packages.sh "${PACKAGES[@]}"

mkdir -p build-windows-hook
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Wshadow -Werror -I. \
  tests/windows/dialog_centering_test.cpp desktop/win32_centering_hook.cpp desktop/centered_position.cpp \
  -static -static-libgcc -static-libstdc++ -lole32 -luuid -luser32 -lcomdlg32 \
  -o build-windows-hook/dialog_centering_test.exe

export WINEPREFIX="${LEDVORA_GUI_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/ledvora-wine-gui}"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts while the prefix is created: the test needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

scratch=$(mktemp -d)
xvfb_pid=""
own_wineserver=0
finish() {
  if [ "$own_wineserver" = 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap finish EXIT

# A display of our own, on the first free number, so that no dialog opens on a user's screen.
source tools/xvfb-display.sh

# The wine server started detached and kept running, and Wine's helper processes (services,
# device drivers) started by wineboot with no output of ours: otherwise the first Wine program of
# a server starts them, they inherit its output and hold it open after the program has ended. A
# server that already runs for this prefix (exit status 2) belongs to someone else and is left
# running.
status=0
setsid wineserver -p </dev/null >/dev/null 2>&1 || status=$?
case $status in
  0) own_wineserver=1 ;;
  2) ;;
  *) echo "the wine server did not start" >&2; exit 1 ;;
esac
timeout 300 wine wineboot </dev/null >/dev/null 2>&1

# The test ends itself when a dialog never appears; the time limit is for a Wine that hangs.
timeout 180 wine build-windows-hook/dialog_centering_test.exe "$@" </dev/null
