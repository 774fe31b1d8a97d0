#!/usr/bin/env python3
"""Writes the small workbooks that the interoperability tests read.

openpyxl writes openpyxl.xlsx and openpyxl_1904.xlsx; LibreOffice Calc (headless) opens each
and saves it again with its own writer as libreoffice.xlsx and libreoffice_1904.xlsx.

Run from anywhere with Debian's python3-openpyxl and libreoffice-calc-nogui installed:
    /usr/bin/python3 tests/data/workbooks/make_fixtures.py
"""
import datetime
import pathlib
import shutil
import subprocess
import tempfile

from openpyxl import Workbook
from openpyxl.utils.datetime import CALENDAR_MAC_1904

HERE = pathlib.Path(__file__).resolve().parent

LABELS = ["Инвентарни број", "Датум", "Аутор", "Наслов", "Место", "Издавач", "Година",
          "Врста повеза", "Димензије", "Начин набавке", "Цена", "Сигнатура", "Напомена"]


def header(sheet, marker):
    for column, label in enumerate(LABELS, start=1):
        sheet.cell(row=1, column=column, value=label)
    if marker is not None:
        sheet.cell(row=1, column=14, value=marker)


def put(sheet, reference, value, number_format=None):
    cell = sheet[reference]
    cell.value = value
    if number_format:
        cell.number_format = number_format


def inventory_book(path):
    book = Workbook()
    notes = book.active
    notes.title = "Белешке"
    notes["A1"] = "овај лист није активан"
    sheet = book.create_sheet("Исправке")
    header(sheet, "MFN=0042")
    put(sheet, "A2", "00042")
    put(sheet, "B2", datetime.datetime(2024, 3, 15), "DD.MM.YYYY")
    put(sheet, "C2", "Андрић, Иво")
    put(sheet, "D2", '=CONCATENATE("На ","Дрини")')
    put(sheet, "E2", 42, "00000")
    put(sheet, "F2", 42)
    put(sheet, "G2", datetime.datetime(2024, 3, 15), "YYYY-MM-DD")
    put(sheet, "H2", True)
    put(sheet, "I2", "#N/A")
    put(sheet, "J2", datetime.time(10, 20, 30), "HH:MM:SS")
    put(sheet, "K2", 12.5)
    put(sheet, "L2", 1e20)
    put(sheet, "M2", -42, "0000")
    # Row 3 stays empty; row 4 holds only a space.
    put(sheet, "E4", " ")
    put(sheet, "A5", 7)
    put(sheet, "B5", datetime.datetime(2024, 3, 15, 10, 20, 30), "DD.MM.YYYY HH:MM")
    put(sheet, "G5", datetime.datetime(2024, 3, 15, 10, 20, 30, 500000), "YYYY-MM-DD HH:MM:SS.000")
    put(sheet, "H5", False)
    put(sheet, "K5", 0.1)
    put(sheet, "L5", "=A5*2")
    put(sheet, "M5", "Први ред\nдруги ред")
    put(sheet, "O5", "белешка ван табеле")
    book.active = 1
    book.save(path)


def book_1904(path):
    book = Workbook()
    book.epoch = CALENDAR_MAC_1904
    sheet = book.active
    sheet.title = "Инвентарна књига"
    header(sheet, "MFN=3")
    put(sheet, "A2", "1")
    put(sheet, "B2", datetime.datetime(2024, 3, 15), "DD.MM.YYYY")
    put(sheet, "G2", datetime.datetime(2024, 3, 15), "DD.MM.YYYY")
    put(sheet, "J2", datetime.time(6, 0), "HH:MM")
    book.save(path)


def saved_by_libreoffice(source, target):
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        profile = (work / "profile").as_uri()
        subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--calc",
                        "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", str(work / "out"),
                        str(source)], check=True, capture_output=True)
        shutil.move(str(work / "out" / source.name), str(target))


def main():
    inventory_book(HERE / "openpyxl.xlsx")
    book_1904(HERE / "openpyxl_1904.xlsx")
    saved_by_libreoffice(HERE / "openpyxl.xlsx", HERE / "libreoffice.xlsx")
    saved_by_libreoffice(HERE / "openpyxl_1904.xlsx", HERE / "libreoffice_1904.xlsx")


if __name__ == "__main__":
    main()
