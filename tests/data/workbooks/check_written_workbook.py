#!/usr/bin/env python3
"""Opens a correction workbook with openpyxl and checks its layout.

Usage: check_written_workbook.py WORKBOOK ROWS MARKER
ROWS is the number of data rows, MARKER the expected text of N1 ("" for an empty cell).
Prints "ok" or the first difference.
"""
import math
import sys

from openpyxl import load_workbook

LABELS = ["Инвентарни број", "Датум", "Аутор", "Наслов", "Место", "Издавач", "Година",
          "Врста повеза", "Димензије", "Начин набавке", "Цена", "Сигнатура", "Напомена"]
WIDTHS = [18, 15, 30, 55, 22, 35, 12, 18, 16, 18, 18, 20, 32, 18]
LETTERS = "ABCDEFGHIJKLMN"


def stored_width(width):
    # The width as written: one digit's width padded by 5 pixels, in 1/256ths.
    return math.floor((width * 7 + 5) / 7 * 256) / 256


def check(path, rows, marker):
    book = load_workbook(path)
    if book.sheetnames != ["Инвентарна књига"]:
        return f"sheets {book.sheetnames}"
    sheet = book.active
    if sheet.title != "Инвентарна књига":
        return f"active sheet {sheet.title}"
    # Before any lookup below creates cells.
    if sheet.max_row != rows + 1:
        return f"last row {sheet.max_row}"
    for column, label in enumerate(LABELS, start=1):
        if sheet.cell(row=1, column=column).value != label:
            return f"header {column}: {sheet.cell(row=1, column=column).value!r}"
    if (sheet["N1"].value or "") != marker:
        return f"N1 {sheet['N1'].value!r}"
    for letter in LETTERS:
        cell = sheet[f"{letter}1"]
        if not cell.font.b or cell.font.color is None or cell.font.color.rgb != "FFFFFFFF":
            return f"{letter}1 font {cell.font}"
        if cell.fill.fill_type != "solid" or cell.fill.fgColor.rgb != "FF253B58":
            return f"{letter}1 fill {cell.fill}"
    for reference in ["O1"] + [f"{letter}2" for letter in LETTERS]:
        cell = sheet[reference]
        if cell.font.b or cell.fill.fill_type is not None:
            return f"{reference} is styled"
    for letter, width in zip(LETTERS, WIDTHS):
        if sheet.column_dimensions[letter].width != stored_width(width):
            return f"width {letter} {sheet.column_dimensions[letter].width}"
    if sheet.freeze_panes != "C2":
        return f"frozen panes {sheet.freeze_panes}"
    if sheet.auto_filter.ref != f"A1:M{rows + 1}":
        return f"auto-filter {sheet.auto_filter.ref}"
    for row in sheet.iter_rows(min_row=2):
        for cell in row:
            if cell.value is not None and cell.data_type != "s":
                return f"{cell.coordinate} has type {cell.data_type}"
            if cell.column > 13 and cell.value is not None:
                return f"{cell.coordinate} holds {cell.value!r}"
    return "ok"


if __name__ == "__main__":
    print(check(sys.argv[1], int(sys.argv[2]), sys.argv[3]))
