#!/usr/bin/env bash
# Builds the fuzz targets (the CMake option LEDVORA_FUZZ: libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer with clang) in build-fuzz/ and runs each for SECONDS, one after the
# other, on one core.
#
#   fuzz/run.sh SECONDS [iso|mst|xlsx|cells ...]      default: all four
#
# The corpus grows in fuzz/corpus-<target>/ (not committed); crash inputs land in
# build-fuzz/artifacts/, the log of each run in build-fuzz/<target>.log. The build uses the
# `fuzz` CMake preset (clang-14; CC_FUZZ and CXX_FUZZ name other compilers) with LEDVORA_JOBS
# parallel jobs (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LEDVORA_JOBS:-$(nproc)}

if [ $# -lt 1 ]; then
  echo "usage: fuzz/run.sh SECONDS [iso|mst|xlsx|cells ...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(iso mst xlsx cells); fi

programs=()
for target in "${targets[@]}"; do
  case $target in
    iso) programs+=(iso_reader_fuzz) ;;
    mst) programs+=(mst_reader_fuzz) ;;
    xlsx) programs+=(workbook_reader_fuzz) ;;
    cells) programs+=(cell_breaker_fuzz) ;;
    *) echo "unknown target: $target" >&2; exit 2 ;;
  esac
done

out=build-fuzz
mkdir -p "$out/artifacts"
# Configured every time, so that a changed preset reaches an existing folder; the tests,
# benchmarks and programs are not built there.
cmake --preset fuzz ${CC_FUZZ:+"-DCMAKE_C_COMPILER=$CC_FUZZ"} ${CXX_FUZZ:+"-DCMAKE_CXX_COMPILER=$CXX_FUZZ"} >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${programs[@]}"

rm -rf "$out/seeds"
python3 fuzz/make_seeds.py "$out/seeds" "${LEDVORA_FIXTURES:-../shared/fixtures}"

for i in "${!targets[@]}"; do
  target=${targets[$i]}
  program=${programs[$i]}
  mkdir -p "fuzz/corpus-$target"
  # A cell's two width bytes and the longest text the breaker sets; longer ones it leaves to pango.
  # What pango keeps of the fonts for the process is no leak of ours (fuzz/lsan.supp).
  max_len=16384
  lsan_options=${LSAN_OPTIONS:-}
  if [ "$target" = cells ]; then
    max_len=2050
    lsan_options="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
  fi
  echo "== $target: $seconds s"
  status=0
  # One process on one core: -jobs=1 with one worker. Run inside $out, where the job writes
  # its own output to fuzz-0.log.
  rm -f "$out/fuzz-0.log"
  (cd "$out" && LSAN_OPTIONS=$lsan_options "fuzz/$program" "../fuzz/corpus-$target" "seeds/$target" -max_len="$max_len" \
    -max_total_time="$seconds" -jobs=1 -workers=1 -print_final_stats=1 -artifact_prefix="artifacts/$target-") \
    >"$out/$target.log" 2>&1 || status=$?
  if [ -f "$out/fuzz-0.log" ]; then cat "$out/fuzz-0.log" >>"$out/$target.log"; rm -f "$out/fuzz-0.log"; fi
  # The parent repeats the job's final figures; show each line once.
  grep -E "^(stat::|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)" "$out/$target.log" | awk '!seen[$0]++' || true
  if [ $status -eq 0 ] && grep -qE "^==[0-9]+==ERROR|deadly signal" "$out/$target.log"; then status=1; fi
  if [ $status -ne 0 ]; then
    echo "$target: the fuzzer stopped with status $status; see $out/$target.log" >&2
    exit $status
  fi
done
