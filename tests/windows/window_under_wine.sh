#!/bin/sh
# The window program under Wine, driven as a librarian drives it (window_driver.cpp): a first
# start with an empty application data folder (the About window, a load typed into the open
# dialog, the export, the book, an error box), then a second start closed during a load. On this
# side: the working database's name and rows, the workbook and the book.
# window_under_wine.sh WINE_RUN WINEPREFIX BIN_DIR DRIVER [NATIVE_BIN_DIR]
#   NATIVE_BIN_DIR: a Linux build whose ledvora stores the same source for comparison.
set -eu
wine_run=$1 wineprefix=$2 bin=$3 driver=$4 native=${5:-}
for tool in pdftotext python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "no display: tools/windows.sh runs this test on one of its own"; exit 77; }
[ -f "$bin/ledvora.exe" ] || { echo "no ledvora.exe in $bin"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A folder with Cyrillic letters, typed into the dialogs letter by letter.
work="$scratch/Библиотека"
mkdir -p "$work" "$scratch/appdata"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
run() { "$wine_run" "$wineprefix" "$@"; }

cp "$(dirname "$0")/../../examples/example.iso" "$work/каталог.iso"
printf 'not an ISO 2709 file at all\n' >"$work/оштећен.iso"
run "$bin/ledvora-devtool.exe" generate --records 150000 --seed 11 --iso "$work/велики.iso" >/dev/null

# What the screen showed when a step failed (the driver saves it), kept beside bin/.
export LEDVORA_DRIVER_SCREENSHOT
LEDVORA_DRIVER_SCREENSHOT=$(windows "$scratch/failed.bmp")
screenshot() {
  if [ -s "$scratch/failed.bmp" ]; then
    cp "$scratch/failed.bmp" "$bin/../window_under_wine_failed.bmp"
    echo "the screen at the failure: $bin/../window_under_wine_failed.bmp"
  fi
}
if ! run "$driver" first "$(windows "$bin/ledvora.exe")" "$(windows "$scratch/appdata")" \
    "$(windows "$work/каталог.iso")" "$(windows "$work/књига.xlsx")" "$(windows "$work/књига.pdf")" \
    "$(windows "$work/оштећен.iso")"; then
  screenshot
  exit 1
fi

# The working database: stem, underscore, twelve hexadecimal digits of the SHA-256 of the
# absolute Windows path, in LOCALAPPDATA\Ledvora.
source_path=$(windows "$work/каталог.iso")
digest=$(printf '%s' "$source_path" | sha256sum | cut -c1-12)
db="$scratch/appdata/Ledvora/каталог_$digest.sqlite"
if [ ! -f "$db" ]; then
  echo "no working database $db; the folder holds:"
  ls -la "$scratch/appdata/Ledvora" || true
  exit 1
fi
[ -f "$scratch/appdata/Ledvora/ui_settings.json" ] || { echo "the settings file was not written"; exit 1; }

# The same records, fields and rows as another build stores for the same file: the console
# twin under Wine, and the Linux build when one is named.
run "$bin/ledvora-cli.exe" "$(windows "$work/каталог.iso")" --db "$(windows "$scratch/cli.sqlite")" >/dev/null
compare() {
  python3 - "$db" "$1" "$2" <<'EOF'
import sqlite3, sys
def content(path):
    db = sqlite3.connect(path)
    return {t: sorted(db.execute(f"SELECT * FROM {t}").fetchall(), key=repr) for t in ("records", "fields", "inventory")}
window, other = content(sys.argv[1]), content(sys.argv[2])
for table in window:
    if window[table] != other[table]:
        sys.exit(f"the window's {table} differ from {sys.argv[3]}'s ({len(window[table])} against {len(other[table])} rows)")
    if table == "inventory" and not window[table]:
        sys.exit("the working database holds no inventory rows")
print(f"the window stored what {sys.argv[3]} stores: {', '.join(f'{len(v)} {k}' for k, v in window.items())}")
EOF
}
compare "$scratch/cli.sqlite" "ledvora-cli.exe"
if [ -n "$native" ] && [ -x "$native/ledvora" ]; then
  "$native/ledvora" "$work/каталог.iso" --db "$scratch/linux.sqlite" >/dev/null
  compare "$scratch/linux.sqlite" "the Linux build"
else
  echo "no Linux build named: the rows are compared with the console twin's only"
fi

# The workbook and the book the dialogs named.
python3 - "$work/књига.xlsx" <<'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as book:
    if "xl/worksheets/sheet1.xml" not in book.namelist():
        sys.exit("the workbook has no sheet")
print("the workbook is a workbook")
EOF
pdftotext -enc UTF-8 "$work/књига.pdf" "$scratch/book.txt"
grep -q 'ИНВЕНТАРНИ ЛИСТ' "$scratch/book.txt" || { echo "the book has no heading"; exit 1; }
echo "the book holds its heading"

# A second start: no About window, and closing the window during a load ends the program.
if ! run "$driver" again "$(windows "$bin/ledvora.exe")" "$(windows "$scratch/appdata")" \
    "$(windows "$work/велики.iso")"; then
  screenshot
  exit 1
fi
