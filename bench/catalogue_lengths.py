#!/usr/bin/env python3
"""Lengths of the book's long texts, in characters, from JSON lines on standard input.

Takes either the records of `ledvora-devtool iso-records` / `mst-records` (objects with
"fields") or the print rows of `ledvora-devtool pdf-rows` (arrays of nine texts). For records
the texts are made as an import makes them: the author from 700^a and 700^b, the title from
200^a and 200^e joined by " : ", the edition from 210^a, ^c, ^d joined by ", ", the
description from the three joined by "; "; the note from 996^r and ^n, or, for catalogues
without copies (field 996), from the general and bibliography notes 300^a and 320^a.
Prints, for each text, how many rows have it and the mean, median, 90th percentile and
longest length of those that do.
"""
import json
import statistics
import sys


def subfields(occurrence):
    parts = occurrence.split("^")[1:]
    return [(part[0], part[1:].strip()) for part in parts if part]


def values(fields, tag, code):
    found = []
    for name, occurrences in fields:
        if name != tag:
            continue
        for occurrence in occurrences:
            found += [value for c, value in subfields(occurrence) if c == code and value]
    return found


def joined(parts, separator):
    return separator.join(part for part in parts if part)


def record_texts(fields):
    authors = joined(["; ".join(a.title() for a in values(fields, "700", "a")),
                      "; ".join(values(fields, "700", "b"))], " ")
    title = joined(["; ".join(values(fields, "200", "a")), "; ".join(values(fields, "200", "e"))], " : ")
    edition = joined(["; ".join(values(fields, "210", code)) for code in "acd"], ", ")
    notes = values(fields, "996", "r") + values(fields, "996", "n")
    if not any(name == "996" for name, _ in fields):
        notes = values(fields, "300", "a") + values(fields, "320", "a")
    return {"author": authors, "title": title, "edition": edition,
            "description": joined([authors, title, edition], "; "), "note": "; ".join(notes)}


def row_texts(row):
    return {"description": row[2], "note": row[8]}


def main():
    lengths = {}
    rows = 0
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        item = json.loads(line)
        texts = record_texts(item["fields"]) if isinstance(item, dict) else row_texts(item)
        rows += 1
        for name, text in texts.items():
            lengths.setdefault(name, [])
            if text:
                lengths[name].append(len(text))
    print(f"rows {rows}")
    for name, found in lengths.items():
        if not found:
            print(f"{name:12} none")
            continue
        found.sort()
        p90 = found[min(len(found) - 1, int(0.9 * len(found)))]
        print(f"{name:12} in {100 * len(found) / rows:5.1f} %  mean {statistics.mean(found):6.1f}  "
              f"median {statistics.median(found):6.1f}  p90 {p90:4}  longest {found[-1]}")


if __name__ == "__main__":
    main()
