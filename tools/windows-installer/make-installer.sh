#!/usr/bin/env bash
# Makes the Windows installer from a folder WindowsStage.cmake gathered, with Debian's nsis:
#   make-installer.sh STAGE VERSION PUBLISHER ICON OUTFILE [COMPRESSOR]
# The installer installs exactly the folder's files, and its uninstaller removes exactly those.
# COMPRESSOR: lzma (the default, the smallest installer) or zlib (made in a fraction of the time,
# for installers that only tests run).
set -euo pipefail
stage=$1 version=$2 publisher=$3 icon=$4 outfile=$5 compressor=${6:-lzma}
case $compressor in lzma | zlib) ;; *) echo "unknown compressor $compressor" >&2; exit 1 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$stage/ledvora.exe" ] || { echo "no ledvora.exe in $stage" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A text as an NSIS string: $ starts a variable, and a quote or a line break would end it.
nsis_string() {
  local text=${1//\$/\$\$}
  text=${text//\"/\$\\\"}
  text=${text//$'\n'/\$\\n}
  printf '"%s"' "$text"
}
# The numbers of the installer's own version resource: four, the missing ones 0.
IFS=. read -r -a numbers <<<"$version"
while ((${#numbers[@]} < 4)); do numbers+=(0); done
for number in "${numbers[@]}"; do
  [[ $number =~ ^[0-9]+$ ]] || { echo "the version $version is not numbers and dots" >&2; exit 1; }
done

# UTF-8 files: makensis reads them as such (-INPUTCHARSET), whatever this machine's locale.
{
  echo "!define VERSION $(nsis_string "$version")"
  echo "!define VERSION_NUMBERS \"${numbers[0]}.${numbers[1]}.${numbers[2]}.${numbers[3]}\""
  echo "!define PUBLISHER $(nsis_string "$publisher")"
  echo "!define ICON $(nsis_string "$icon")"
  echo "!define OUTFILE $(nsis_string "$outfile")"
  echo "!define SIZE_KB $(du -sk "$stage" | cut -f1)"
} >"$work/identity.nsh"

# Installing: each folder, then its files. Removing: the files, then the folders, deepest first.
(
  cd "$stage"
  find . -type d | sort | while IFS= read -r folder; do
    folder=${folder#.}
    echo "SetOutPath $(nsis_string "\$INSTDIR${folder//\//\\}")"
    find ".$folder" -mindepth 1 -maxdepth 1 -type f | sort | while IFS= read -r file; do
      echo "File $(nsis_string "$stage/${file#./}")"
    done
  done >"$work/install_files.nsh"
  {
    find . -type f | sort | while IFS= read -r file; do
      file=${file#./}
      echo "Delete $(nsis_string "\$INSTDIR\\${file//\//\\}")"
    done
    find . -mindepth 1 -type d | sort -r | while IFS= read -r folder; do
      folder=${folder#./}
      echo "RMDir $(nsis_string "\$INSTDIR\\${folder//\//\\}")"
    done
  } >"$work/uninstall_files.nsh"
)
# The $ of $INSTDIR above is the script's, not a text's.
sed -i 's/\$\$INSTDIR/$INSTDIR/' "$work/install_files.nsh" "$work/uninstall_files.nsh"

mkdir -p "$(dirname "$outfile")"
makensis -V2 -INPUTCHARSET UTF8 "-X!addincludedir $work" "-XSetCompressor /SOLID /FINAL $compressor" \
  "$here/ledvora.nsi"
