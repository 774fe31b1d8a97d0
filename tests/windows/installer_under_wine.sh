#!/usr/bin/env bash
# The Windows installer and the portable zip under Wine, in a fresh prefix of their own: an older
# installer first (made here from the same folder with a lower version and one file more), a
# working database and the settings placed in %LOCALAPPDATA%\Ledvora, then the upgrade, the
# installed programs at work, the shortcut, the uninstall entry, the icon and the version
# resource, the silent uninstall, the install for every user, the install page by page; and the
# zip unpacked into a folder with Cyrillic letters.
# installer_under_wine.sh WINE_RUN WINEPREFIX INSTALLER ZIP STAGE MAKE_INSTALLER ICON VERSION
#                         PUBLISHER DRIVER
set -euo pipefail
wine_run=$1 prefix=$2 installer=$3 zip=$4 stage=$5 make_installer=$6 icon=$7 version=$8
publisher=$9 driver=${10}
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
for tool in wrestool icotool python3 makensis; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
for file in "$installer" "$zip" "$stage/ledvora.exe"; do
  [ -f "$file" ] || { echo "$file is missing: build the target ledvora_dist"; exit 1; }
done

scratch=$(mktemp -d)
finish() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }
started=$(date +%s)
step() { echo "-- $* ($(($(date +%s) - started)) s)"; }
run() { "$wine_run" "$prefix" "$@"; }
windows() { printf 'Z:%s' "$1" | tr / '\\'; }

step "a fresh Wine prefix"
WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
rm -rf "$prefix" "$prefix.lock"
# A Windows folder of the prefix, as a path on this side.
unix_folder() {
  local folder
  folder=$(run cmd /c echo "%$1%" | tr -d '\r')
  run winepath -u "$folder" | tr -d '\r'
}
local_app_data=$(unix_folder LOCALAPPDATA)
start_menu="$(unix_folder APPDATA)/Microsoft/Windows/Start Menu/Programs"
program_files=$(unix_folder ProgramW6432)
common_start_menu="$(unix_folder ProgramData)/Microsoft/Windows/Start Menu/Programs"
installed="$local_app_data/Programs/Ledvora"
data="$local_app_data/Ledvora"
[ -d "$local_app_data" ] || fail "the prefix has no LOCALAPPDATA folder ($local_app_data)"
# Wine links the prefix's desktop to this machine's (or to the home folder): the desktop
# shortcut the installer may make stays inside the prefix.
desktop="$(unix_folder USERPROFILE)/Desktop"
if [ -L "$desktop" ]; then rm "$desktop" && mkdir "$desktop"; fi

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ledvora'
# The uninstall entry's values as NAME=VALUE lines (reg export writes UTF-16); nothing when absent.
entry() {
  rm -f "$scratch/entry.reg"
  run reg export "$1" "$(windows "$scratch/entry.reg")" /y >/dev/null 2>&1 || true
  [ -f "$scratch/entry.reg" ] || return 0
  python3 - "$scratch/entry.reg" <<'EOF'
import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-16").replace("\r\n", "\n")
for name, value in re.findall(r'^"([^"]+)"=(.*)$', text, re.M):
    if value.startswith('"'):
        value = value[1:-1].replace('\\\\', '\\').replace('\\"', '"')
    print(f"{name}={value}")
EOF
}
expect_value() {
  grep -qxF "$2=$3" <<<"$1" || fail "the uninstall entry's $2 is not \"$3\": $(grep "^$2=" <<<"$1" || echo absent)"
}
# The files of a folder, relative to it, sorted.
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

step "an older version, made from the same folder with version 0.9 and a file the new one lacks"
old_stage="$scratch/old/Ledvora"
mkdir -p "$scratch/old"
cp -al "$stage" "$old_stage"
echo "the older version's file" >"$old_stage/resources/older.txt"
bash "$make_installer" "$old_stage" 0.9 "$publisher" "$icon" "$scratch/Ledvora-0.9-setup.exe" zlib >/dev/null
run "$scratch/Ledvora-0.9-setup.exe" /S || fail "the older installer failed"
[ -f "$installed/resources/older.txt" ] || fail "the older version is not installed in $installed"
expect_value "$(entry "$uninstall_key")" DisplayVersion 0.9
ok "version 0.9 installed silently for the current user"

step "a working database and the settings in %LOCALAPPDATA%\\Ledvora"
mkdir -p "$data"
run "$installed/ledvora-cli.exe" "$(windows "$examples/example.iso")" --db "$(windows "$data/example_0123456789ab.sqlite")" >/dev/null
printf '{"about_shown": true}\n' >"$data/ui_settings.json"
(cd "$data" && sha256sum example_0123456789ab.sqlite ui_settings.json) >"$scratch/data.sha256"

step "the upgrade to $version, silently"
run "$installer" /S || fail "the installer failed"
entry_values=$(entry "$uninstall_key")
expect_value "$entry_values" DisplayVersion "$version"
(listing "$stage"; echo uninstall.exe) | LC_ALL=C sort >"$scratch/expected.files"
listing "$installed" >"$scratch/installed.files"
if ! diff -u "$scratch/expected.files" "$scratch/installed.files"; then
  fail "the installed files are not the folder's files and the uninstaller"
fi
# Nothing for the tests or the developers, and none of the DLLs nothing loads.
unwanted=$(grep -iE '(^|/)(CMakeLists\.txt|ledvora-devtool\.exe|ledvora_.*\.exe|Qt6Test\.dll|qoffscreen\.dll|libharfbuzz-subset.*|libpcre2-posix.*|libgthread.*)$' \
  "$scratch/installed.files" || true)
[ -z "$unwanted" ] || fail "installed, but not needed: $unwanted"
ok "the new version replaced the old: $(wc -l <"$scratch/installed.files") files, the older one's own file gone"
(cd "$data" && sha256sum --quiet -c "$scratch/data.sha256") || fail "the upgrade changed the working database or the settings"
ok "the working database and the settings are as they were"

step "the uninstall entry"
expect_value "$entry_values" DisplayName "Ледвора"
expect_value "$entry_values" Publisher "$publisher"
installed_windows=$(run winepath -w "$installed" | tr -d '\r')
expect_value "$entry_values" DisplayIcon "$installed_windows\\ledvora.exe,0"
expect_value "$entry_values" InstallLocation "$installed_windows"
expect_value "$entry_values" QuietUninstallString "\"$installed_windows\\uninstall.exe\" /S"
ok "name, version, publisher, icon and uninstaller in the list of installed programs"

step "the Start menu shortcut"
shortcut="$start_menu/Ледвора.lnk"
[ -f "$shortcut" ] || fail "no shortcut $shortcut"
desktop_shortcut="$desktop/Ледвора.lnk"
[ ! -e "$desktop_shortcut" ] || fail "the silent install put a shortcut on the desktop, which is the librarian's choice"
python3 - "$shortcut" "$installed_windows\\ledvora.exe" <<'EOF' || fail "the shortcut does not start the installed ledvora.exe"
import sys
link, target = open(sys.argv[1], "rb").read(), sys.argv[2]
# The target is stored in the system's code page, in UTF-16, or both.
if target.encode("utf-16-le") not in link and target.encode("latin-1", "replace") not in link:
    sys.exit(f"{target} is not in the shortcut")
EOF
ok "\"Ледвора\" in the Start menu starts $installed_windows\\ledvora.exe; nothing on the desktop unasked"

step "the icon and the version resource of both installed programs"
for program in ledvora ledvora-cli; do
  exe="$installed/$program.exe"
  wrestool -x -t14 "$exe" >"$scratch/$program.ico" 2>/dev/null || fail "$program.exe carries no icon"
  sizes=$(icotool -l "$scratch/$program.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
  [ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "$program.exe's icon has the sizes $sizes"
  wrestool -x --raw -t16 "$exe" >"$scratch/$program.version" 2>/dev/null || fail "$program.exe has no version resource"
  python3 - "$scratch/$program.version" "$program.exe" "$version" "$publisher" <<'EOF' || fail "$program.exe's version resource"
import struct, sys
data, name, version, publisher = open(sys.argv[1], "rb").read(), sys.argv[2], sys.argv[3], sys.argv[4]

def blocks(start, end):
    # Each block: its length, its value's length, its kind, a key ending in a zero, then on
    # four-byte boundaries its value and its children.
    while start + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, start)
        if length == 0:
            return
        key_end = start + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[start + 6:key_end].decode("utf-16-le")
        body = (key_end + 2 + 3) & ~3
        yield key, kind, value_length, body, min(start + length, end)
        start = (start + length + 3) & ~3

strings = {}
def walk(start, end):
    for key, kind, value_length, body, block_end in blocks(start, end):
        if value_length == 0:
            walk(body, block_end)
        elif kind == 1:
            strings[key] = data[body:block_end].decode("utf-16-le").split("\0")[0]

(root, _, value_length, body, end), = blocks(0, len(data))
signature, _, file_ms, file_ls = struct.unpack_from("<IIII", data, body)
if root != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
    sys.exit(f"{name}: no fixed file information")
walk((body + value_length + 3) & ~3, end)
numbers = [int(n) for n in version.split(".")] + [0] * 4
wanted = {"ProductName": "Ледвора", "FileVersion": version, "ProductVersion": version,
          "CompanyName": publisher, "OriginalFilename": name}
for key, value in wanted.items():
    if strings.get(key) != value:
        sys.exit(f"{name}: {key} is {strings.get(key)!r}, not {value!r}")
if not any("\u0400" <= c <= "\u04ff" for c in strings.get("FileDescription", "")):
    sys.exit(f"{name}: the file description {strings.get('FileDescription')!r} is not Serbian Cyrillic")
if (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF) != tuple(numbers[:4]):
    sys.exit(f"{name}: the file version numbers are not {version}")
print(f"{name}: {strings['FileDescription']}, {strings['FileVersion']}, {strings['CompanyName']}")
EOF
done
ok "icons of 16 to 256 pixels and the version resources, read back"

step "the installed console twin at work: the count line, the workbook and the book"
output=$(run "$installed/ledvora-cli.exe" "$(windows "$examples/example.iso")" --db "$(windows "$scratch/installed.sqlite")" \
  --xlsx "$(windows "$scratch/installed.xlsx")" --pdf "$(windows "$scratch/installed.pdf")" | tr -d '\r')
grep -qE '^Записи: [1-9][0-9]*$' <<<"$output" || fail "the console twin printed: $output"
[ -s "$scratch/installed.xlsx" ] && [ -s "$scratch/installed.pdf" ] || fail "the workbook or the book is missing"
if command -v pdftotext >/dev/null; then
  pdftotext -enc UTF-8 "$scratch/installed.pdf" "$scratch/installed.txt"
  grep -q 'ИНВЕНТАРНИ ЛИСТ' "$scratch/installed.txt" || fail "the book has no heading"
fi
ok "$output; the workbook and the book written"

if [ -n "${DISPLAY:-}" ]; then
  step "the installed window program"
  run "$driver" opens "$installed_windows\\ledvora.exe" "$(run winepath -w "$local_app_data" | tr -d '\r')" \
    || fail "the installed window program"
else
  echo "no display: the installed window program is not started (tools/windows.sh gives the tests one)"
fi

step "the silent uninstall, as the uninstall entry names it"
# The window program may have saved its settings since.
(cd "$data" && sha256sum example_0123456789ab.sqlite ui_settings.json) >"$scratch/data.sha256"
# The uninstaller runs from a copy of itself and returns at once: the folder's end is awaited.
run "$installed/uninstall.exe" /S
for _ in $(seq 120); do
  [ -e "$installed" ] || break
  sleep 1
done
[ ! -e "$installed" ] || fail "files are left after the uninstall: $(listing "$installed" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the shortcut is left after the uninstall"
[ -z "$(entry "$uninstall_key")" ] || fail "the uninstall entry is left after the uninstall"
(cd "$data" && sha256sum --quiet -c "$scratch/data.sha256") || fail "the uninstall changed the working database or the settings"
ok "program folder, shortcut and entry gone; the working database and the settings kept"

step "for every user, by an administrator: /S /ALLUSERS"
run "$installer" /S /ALLUSERS || fail "the installer for every user failed"
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ledvora'
[ -f "$program_files/Ledvora/ledvora-cli.exe" ] || fail "nothing installed in $program_files/Ledvora"
[ -f "$common_start_menu/Ледвора.lnk" ] || fail "no shortcut in the Start menu of every user"
expect_value "$(entry "$machine_key")" DisplayVersion "$version"
run "$program_files/Ledvora/uninstall.exe" /S
for _ in $(seq 120); do
  [ -e "$program_files/Ledvora" ] || break
  sleep 1
done
[ ! -e "$program_files/Ledvora" ] && [ ! -e "$common_start_menu/Ледвора.lnk" ] && [ -z "$(entry "$machine_key")" ] \
  || fail "the uninstall for every user left the folder, the shortcut or the entry"
ok "installed into Program Files and removed again"

if [ -n "${DISPLAY:-}" ]; then
  step "a double-click install, confirmed page by page"
  run "$driver" installs "$(windows "$installer")" "$(run winepath -w "$local_app_data" | tr -d '\r')" \
    || fail "the installer run as by a double-click"
  [ -f "$installed/ledvora-cli.exe" ] && [ -f "$shortcut" ] || fail "the double-click install left no program or shortcut"
  [ -f "$desktop_shortcut" ] || fail "the desktop shortcut ticked on the parts' page is not on the desktop"
  expect_value "$(entry "$uninstall_key")" DisplayVersion "$version"
  ok "installed into $installed_windows with its shortcuts, the desktop's among them, and entry"
  run "$installed/uninstall.exe" /S
  for _ in $(seq 120); do
    [ -e "$installed" ] || break
    sleep 1
  done
  [ ! -e "$installed" ] && [ ! -e "$desktop_shortcut" ] || fail "the uninstall left the folder or the desktop shortcut"
  ok "the uninstall removed the desktop shortcut too"
fi

step "the portable zip, unpacked into a folder with Cyrillic letters"
portable="$scratch/Преносиви програми"
mkdir -p "$portable"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$portable"
listing "$stage" >"$scratch/stage.files"
listing "$portable/Ledvora" >"$scratch/portable.files"
diff -u "$scratch/stage.files" "$scratch/portable.files" || fail "the zip does not hold the folder's files"
output=$(run "$portable/Ledvora/ledvora-cli.exe" "$(windows "$examples/example.iso")" --db "$(windows "$portable/радна.sqlite")" \
  --pdf "$(windows "$portable/књига.pdf")" | tr -d '\r')
grep -qE '^Записи: [1-9][0-9]*$' <<<"$output" || fail "the portable console twin printed: $output"
[ -s "$portable/књига.pdf" ] || fail "the portable console twin wrote no book"
ok "$output, and the book, from $(windows "$portable/Ledvora")"
step "done"
