#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) and runs each for SECONDS, one after the other, on one core. Not part of the CMake
# build or CI.
#
#   fuzz/run.sh SECONDS [iso|mst|xlsx ...]      default: all three
#
# The corpus grows in fuzz/corpus-<target>/ (not committed); crash inputs land in
# build-fuzz/artifacts/, the log of each run in build-fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
  echo "usage: fuzz/run.sh SECONDS [iso|mst|xlsx ...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(iso mst xlsx); fi

out=build-fuzz
mkdir -p "$out/artifacts"
cxx=${CXX_FUZZ:-clang++-14}
flags=(-std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer)
read -r -a libs <<<"$(pkg-config --cflags --libs icu-uc libzip expat)"
core=(isis/field_map.cpp base/byte_window.cpp base/file_io.cpp base/failure_context.cpp base/positional_file.cpp
      base/utf8.cpp base/unicode.cpp
      base/whole_number.cpp)
workbook=(exchange/cell_conversion.cpp exchange/cell_escapes.cpp exchange/formula_shift.cpp
          exchange/number_formats.cpp exchange/number_text.cpp exchange/reader_failures.cpp
          exchange/shared_strings.cpp exchange/sheet_reader.cpp exchange/spreadsheet_dates.cpp
          exchange/string_item.cpp exchange/workbook_package.cpp exchange/workbook_reader.cpp
          exchange/xml_stream.cpp exchange/zip_archive.cpp)

for target in "${targets[@]}"; do
  case $target in
    iso) sources=(fuzz/iso_reader_fuzz.cpp isis/iso_reader.cpp isis/field_text.cpp) ;;
    mst) sources=(fuzz/mst_reader_fuzz.cpp isis/mst_reader.cpp isis/find_xrf.cpp) ;;
    xlsx) sources=(fuzz/workbook_reader_fuzz.cpp "${workbook[@]}") ;;
    *) echo "unknown target: $target" >&2; exit 2 ;;
  esac
  "$cxx" "${flags[@]}" "${sources[@]}" "${core[@]}" "${libs[@]}" -o "$out/${target}_fuzz"
done

rm -rf "$out/seeds"
python3 fuzz/make_seeds.py "$out/seeds" "${LEDVORA_FIXTURES:-../shared/fixtures}"

for target in "${targets[@]}"; do
  mkdir -p "fuzz/corpus-$target"
  echo "== $target: $seconds s"
  status=0
  # One process on one core: -jobs=1 with one worker. Run inside $out, where the job writes
  # its own output to fuzz-0.log.
  rm -f "$out/fuzz-0.log"
  (cd "$out" && "./${target}_fuzz" "../fuzz/corpus-$target" "seeds/$target" -max_len=16384 \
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
