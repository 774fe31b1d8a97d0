#!/usr/bin/env python3
"""Writes small valid inputs for the fuzz targets: OUT/iso/*, OUT/mst/* and OUT/xlsx/*.

An MST seed is the fuzz target's input form: the MST's length as four little-endian bytes,
the MST, then the XRF. When a fixtures folder is given, its real databases are added too.
"""
import pathlib
import struct
import sys


def iso_record(fields):
    """One ISO 2709 record with a directory of 12-digit entries and # separators."""
    directory = b""
    data = b""
    for tag, value in fields:
        body = value + b"#"
        directory += b"%03d%04d%05d" % (tag, len(body), len(data))
        data += body
    directory += b"#"
    base = 24 + len(directory)
    length = base + len(data) + 1
    leader = b"%05d" % length + b"nam0 22" + b"%05d" % base + b"   450 "
    return leader + directory + data + b"#"


def iso_seeds():
    one = iso_record([(200, b"^aTitle")])
    two = iso_record([(1, b"000123"), (200, b"^a\xe1\xe2\xe3^bx"), (996, b"^f12^d2001"), (996, b"^f13##")])
    yield "one", one
    yield "two-records", one + two
    yield "crlf", one[:30] + b"\r\n" + one[30:] + b"\r\n" + two
    yield "trailing-lf", one + b"\n"
    yield "short-base", b"00015abcdefg100"


def pointer(position):
    return ((position // 512 + 1) << 11) | (position % 512)


def mst_database(next_mfn, records, deleted=(), flags=0):
    """records: (mfn, [(tag, bytes)], status, negative size). Returns (mst, xrf)."""
    mst = bytearray(64)
    positions = {}
    for mfn, fields, status, negative in records:
        base = 18 + 6 * len(fields)
        directory = b""
        data = b""
        for tag, value in fields:
            directory += struct.pack("<HHH", tag, len(data), len(value))
            data += value
        size = base + len(data)
        leader = struct.pack("<IhIHHHH", mfn, -size if negative else size, 0, 0, base, len(fields), status)
        positions[mfn] = len(mst)
        mst += leader + directory + data
    end = len(mst)
    mst += bytes(-len(mst) % 512)
    struct.pack_into("<IIIHH", mst, 0, 0, next_mfn, len(mst) // 512, end % 512 + 1, 0)
    blocks = max(1, (next_mfn - 1 + 126) // 127)
    xrf = bytearray(blocks * 512)
    for n in range(1, blocks + 1):
        struct.pack_into("<i", xrf, (n - 1) * 512, -n if n == blocks else n)
    for mfn, position in positions.items():
        p = pointer(position) | flags
        if mfn in deleted:
            p = -p
        struct.pack_into("<i", xrf, (mfn - 1) // 127 * 512 + 4 + (mfn - 1) % 127 * 4, p)
    return bytes(mst), bytes(xrf)


def mst_input(mst, xrf):
    return struct.pack("<I", len(mst)) + mst + xrf


def mst_seeds(fixtures):
    yield "empty", mst_input(*mst_database(1, []))
    yield "three", mst_input(*mst_database(5, [
        (1, [(200, b"^aOne##"), (5, b"x "), (1000, b"big")], 0, False),
        (2, [(200, b"^aDeleted")], 0, False),
        (3, [(200, b"^aInactive")], 1, False),
        (4, [(996, b"^f12"), (996, b"^f13")], 0, True),
    ], deleted=(2,)))
    yield "flags", mst_input(*mst_database(2, [(1, [(200, b"^aX")], 0, False)], flags=1536))
    yield "two-xrf-blocks", mst_input(*mst_database(130, [
        (127, [(200, b"^a127")], 0, False),
        (128, [(200, b"^a128")], 0, False),
        (129, [], 0, False),
    ]))
    if fixtures:
        for mst_path in sorted(pathlib.Path(fixtures, "isis").glob("*/*.mst")):
            xrf_paths = [p for p in mst_path.parent.iterdir() if p.name.lower() == mst_path.stem.lower() + ".xrf"]
            if len(xrf_paths) == 1:
                name = mst_path.parent.name + "-" + mst_path.stem
                yield name, mst_input(mst_path.read_bytes(), xrf_paths[0].read_bytes())


def xlsx_seeds():
    """The workbooks the reader tests load, as other programs wrote them."""
    folder = pathlib.Path(__file__).resolve().parent.parent / "tests" / "data" / "workbooks"
    for path in sorted(folder.glob("*.xlsx")):
        yield path.stem, path.read_bytes()


def main():
    out = pathlib.Path(sys.argv[1])
    fixtures = sys.argv[2] if len(sys.argv) > 2 and pathlib.Path(sys.argv[2], "isis").is_dir() else None
    for kind, seeds in (("iso", iso_seeds()), ("mst", mst_seeds(fixtures)), ("xlsx", xlsx_seeds())):
        folder = out / kind
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds:
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
