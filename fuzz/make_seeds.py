#!/usr/bin/env python3
"""Writes small valid inputs for the fuzz targets: OUT/iso/*, OUT/mst/*, OUT/xlsx/* and OUT/cells/*.

An MST seed is the fuzz target's input form: the MST's length as four little-endian bytes,
the MST, then the XRF. When a fixtures folder is given, its real databases are added too.
A cell seed is a width, 1 pt to 180 pt in quarter points as two big-endian bytes past 1 pt,
then the cell's text.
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


# Texts the book's cells hold or might: both scripts of Serbian, other scripts among them,
# brackets, runs of spaces, no-break spaces, soft hyphens, zero-width spaces, combining marks,
# ligatures, long words and bytes that are no UTF-8.
CELL_TEXTS = [
    "Историја српске књижевности од најстаријих времена до данашњих дана",
    "Na Drini ćuprija : roman / Ivo Andrić ; [pogovor Petar Džadžić]",
    "Енциклопедија Југославије. Т. 1, А–Биз / главни уредник Мирослав Крлежа",
    "Gorski vijenac Петар II Петровић Његош (1847) — izdanje Beograd",
    "Ελληνικά и ћирилица (мешано [Latin] {Ελληνικά}) «наводници» „овако“ ‘ovde’",
    "(((угњеждене [заграде {у} низу] ))) ) ] } ( [ {",
    "Један  два   три    размаци   у   низу   и на крају   ",
    "   на почетку",
    "без\u00A0прелома\u00A0између\u00A0речи\u00A0овде",
    "раста\u00ADвља\u00ADње са ме\u00ADким цр\u00ADти\u00ADца\u00ADма",
    "нула\u200Bширока\u200Bразмака\u200Bизмеђу\u200Bречи",
    "спој\u200Dи\u200Cраздвој\u2060реч\uFEFFкрај",
    "a\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308 b с марком\u0301 и \u0301на почетку",
    "office affine ffi ffl fi fl efficient offload AV To Wa Ty Yo LT",
    "ISBN 978-86-17-12345-6; UDK 821.163.41-31(497.11); 23 cm; 345 стр.",
    "http://www.primer.rs/putanja/do/neke/stranice?upit=vrednost&druga=vrednost",
    "crtica-na-mnogo-mesta-i-kosa/crta/takodje—i—duga–crta…tri tačke",
    "Najdužareččijasveslovaneprelazeuredjedanpojedanpajedanputzatimjošjednom",
    "Најдужаречкојаневидикрајаниуједномредуниудругомниутрећемреду",
    "Ω≈ç√∫˜µ≤≥÷ ¡™£¢∞§¶•ªº–≠ ÅÍÎÏ˝ÓÔÒÚÆ ŒÆ‰ÇÓ·ÁÍ",
    "Ђорђе Ћирић, Љиљана Њежић, Џон Шуњић; đ ć č ž š Đ Ć Č Ž Š dž lj nj",
    "Русский текст и српски текст; українська мова; български език",
    "1.250,00 дин. 12 × 17 cm, 3/4, 50 %, № 7, § 12, °C",
    "W",
    "ш",
    " ",
    "a b",
    "аааааааааааааааааааааааааааааааааааааааааааааааааааааааааааааааааа",
]
CELL_BYTES = [
    b"\xff\xfe invalid \xc3 bytes \xe2\x82 end",
    "нула ".encode() + b"\x00" + " и несимбол ".encode() + "\ufdd0".encode() + b" \xef\xbf\xbe",
    b"\xed\xa0\x80 surrogate \xf4\x90\x80\x80 beyond",
]
CELL_WIDTHS = [2, 8.25, 17.5, 33, 46.75, 60, 84.5, 120, 179.75]


def cell_input(width, text):
    return struct.pack(">H", round((width - 1) * 4)) + text


def cell_seeds():
    texts = [t.encode() for t in CELL_TEXTS] + CELL_BYTES
    for i, text in enumerate(texts):
        # Each text at one of the widths, every width used by many texts.
        width = CELL_WIDTHS[i % len(CELL_WIDTHS)]
        yield "cell-%02d" % i, cell_input(width, text)


def main():
    out = pathlib.Path(sys.argv[1])
    fixtures = sys.argv[2] if len(sys.argv) > 2 and pathlib.Path(sys.argv[2], "isis").is_dir() else None
    for kind, seeds in (("iso", iso_seeds()), ("mst", mst_seeds(fixtures)), ("xlsx", xlsx_seeds()), ("cells", cell_seeds())):
        folder = out / kind
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds:
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
