#!/usr/bin/env bash
# Sets up a Debian 12 machine from nothing: installs the packages the project needs, then
# configures and builds into build/. Safe to run again; the second run only rebuilds.
set -euo pipefail
cd "$(dirname "$0")/.."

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

if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build
