#!/usr/bin/env bash
# Sets up a Debian 12 machine from nothing: installs the packages the project needs, then
# configures and builds into build/ (the `release` CMake preset). Safe to run again; the second
# run only rebuilds.
#
#   tools/setup.sh [--packages-only]
#
# LEDVORA_JOBS sets the build's parallel jobs (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LEDVORA_JOBS:-$(nproc)}

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev libicu-dev
  libxlsxwriter-dev libzip-dev libexpat1-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev libgtest-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  clang libclang-rt-14-dev
  poppler-utils python3 python3-openpyxl
  librsvg2-bin
  g++-mingw-w64-x86-64-posix
)

tools/install-packages.sh "${PACKAGES[@]}"
if [ "${1:-}" = --packages-only ]; then exit 0; fi

# Configured every time, so that a changed preset reaches an existing build/, also one
# configured by hand; one made by another generator than the preset's starts afresh.
if [ -f build/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/CMakeCache.txt; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
