#!/usr/bin/env bash
# Builds the project and passes its tests, in stages, each with a CMake preset:
#
#   tools/test.sh [quick|windows|asan|fuzz|check ...]      default: quick check windows asan fuzz
#
#   quick    tools/setup.sh (the packages, the release build in build/) and its suite
#   windows  the Windows build under Wine: cross-built with MinGW-w64 (every Windows-only source
#            with -Werror), its tests run under Wine (tools/windows.sh)
#   asan     a build with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
#            its suite
#   fuzz     the fuzz targets built (clang, libFuzzer), so that they cannot rot, and each run
#            for five seconds
#   check    the formatting (clang-format) of every C and C++ file and clang-tidy over the
#            sources, with the release build's compile commands
#
# Stages run in the order given; the first that fails ends the run. LEDVORA_JOBS sets the
# parallel jobs of builds and suites (default: the machine's cores). Each stage's time is
# printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LEDVORA_JOBS:-$(nproc)}
export LEDVORA_JOBS=$jobs

stage_quick() {
  tools/setup.sh
  ctest --preset release -j "$jobs"
}

stage_windows() {
  tools/windows.sh
}

stage_asan() {
  tools/setup.sh --packages-only
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
}

stage_fuzz() {
  tools/setup.sh --packages-only
  fuzz/run.sh 5
}

stage_check() {
  tools/install-packages.sh clang-format-14 clang-tidy-14 clang-tools-14
  # clang-tidy reads build/compile_commands.json and the headers the build generates.
  tools/setup.sh
  local files=() folders status=0
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
  echo "== clang-format: ${#files[@]} files"
  clang-format-14 --dry-run -Werror "${files[@]}" || status=1
  # The project's own sources and headers, not the build's generated files. Windows-only
  # sources are not in this build's compile commands.
  folders=$(printf '%s\n' "${files[@]}" | cut -d/ -f1 | sort -u | paste -sd'|')
  echo "== clang-tidy"
  run-clang-tidy-14 -p build -j "$jobs" -quiet -clang-tidy-binary clang-tidy-14 \
    -header-filter "^$PWD/($folders)/" "^$PWD/($folders)/.*\\.cpp\$" || status=1
  return $status
}

stages=("$@")
if [ ${#stages[@]} -eq 0 ]; then stages=(quick check windows asan fuzz); fi
for name in "${stages[@]}"; do
  case $name in
    quick | windows | asan | fuzz | check) ;;
    *) echo "usage: tools/test.sh [quick|windows|asan|fuzz|check ...]" >&2; exit 2 ;;
  esac
done

# Each stage's time, and the stage that failed, when one did.
summary=""
stage=""
report() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$stage" ]; then
    summary+="${summary:+, }$stage failed after $((SECONDS - started)) s"
  fi
  if [ -n "$summary" ]; then echo "tools/test.sh: $summary" >&2; fi
}
trap report EXIT
for stage in "${stages[@]}"; do
  started=$SECONDS
  echo "== tools/test.sh: $stage" >&2
  "stage_$stage"
  summary+="${summary:+, }$stage $((SECONDS - started)) s"
done
stage=""
