#!/usr/bin/python3
# The reference for the workbook import's speed: openpyxl's read-only load of a workbook,
# every cell's value of every row taken, as a Python program would read it.
# Run with Debian's python3-openpyxl:  /usr/bin/python3 bench/openpyxl_read.py WORKBOOK.xlsx
# Prints the seconds of the load and the reading (the interpreter's start left out), by the
# clock and of processor time, then the number of rows and cells read. build/bin/workbook_bench runs it itself when given its path.
import sys
import time

import openpyxl


def main():
    path = sys.argv[1]
    start = time.perf_counter()
    start_processor = time.process_time()
    workbook = openpyxl.load_workbook(path, read_only=True)
    sheet = workbook.active
    rows = cells = 0
    for row in sheet.iter_rows(values_only=True):
        rows += 1
        for value in row:
            if value is not None:
                cells += 1
    workbook.close()
    print(f"{time.perf_counter() - start:.6f} {time.process_time() - start_processor:.6f} {rows} {cells}")


if __name__ == "__main__":
    main()
