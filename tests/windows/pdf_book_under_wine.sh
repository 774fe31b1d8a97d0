#!/bin/sh
# The Windows devtool, copied with its DLLs and resources folder into a folder whose name has
# Cyrillic letters, writes a book under Wine: fontconfig must load the two fonts from that folder
# and from nowhere else, and the book's text must come out. The PDF is read on this side with
# poppler's tools. pdf_book_under_wine.sh WINE_RUN WINEPREFIX BIN_DIR
set -eu
wine_run=$1 wineprefix=$2 bin=$3
for tool in pdftotext pdffonts; do
  command -v "$tool" >/dev/null || { echo "$tool (poppler-utils) is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dir="$scratch/Инвентар књига"
mkdir "$dir"
cp -r "$bin"/. "$dir"/
cd "$dir"
devtool() { "$wine_run" "$wineprefix" "$dir/ledvora-devtool.exe" "$@"; }

devtool generate --records 40 --seed 7 --iso каталог.iso
devtool import-iso каталог.iso радна.sqlite
# Nothing on standard error: no library's complaint reaches the user.
devtool pdf радна.sqlite књига.pdf 2>pdf.err
if [ -s pdf.err ]; then echo "the book's standard error:"; cat pdf.err; exit 1; fi
[ -s књига.pdf ] || { echo "no book was written"; exit 1; }

# Only the resources folder's fonts, embedded.
fonts=$(pdffonts књига.pdf | tail -n +3 | awk '{ print $1 }' | sed 's/^[A-Z]*+//' | sort -u | tr '\n' ' ')
if [ "$fonts" != "DejaVuSans DejaVuSans-Bold " ]; then
  echo "the book's fonts are: $fonts"
  exit 1
fi

# The heading, and each of the first rows' inventory number and first word of its description.
pdftotext -enc UTF-8 књига.pdf book.txt
text=$(tr -s ' \n' '  ' <book.txt)
case $text in
  *"ИНВЕНТАРНИ ЛИСТ"*) ;;
  *) echo "the heading is not in the book's text"; exit 1 ;;
esac
devtool pdf-rows радна.sqlite | head -n 5 >rows.json
[ -s rows.json ] || { echo "the database has no rows"; exit 1; }
while IFS= read -r row; do
  number=$(printf '%s\n' "$row" | sed 's/^\["\([^"]*\)".*/\1/')
  word=$(printf '%s\n' "$row" | sed 's/^\["[^"]*","[^"]*","\([^" ;,]*\).*/\1/')
  for wanted in "$number" "$word"; do
    case $text in
      *"$wanted"*) ;;
      *) echo "„$wanted“ of row $number is not in the book's text"; exit 1 ;;
    esac
  done
done <rows.json
echo "the book holds the heading and the first rows, in the DejaVu fonts of $dir/resources"
