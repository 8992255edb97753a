#!/usr/bin/env python3
"""Writes the small folder tree the screenshots search: field notes, reports
and letters about mountain lakes, some of them mentioning trout, with a few
pictures and data files among them. The same tree every time.

  make_demo_tree.py FOLDER
"""
import os
import sys

LINES = [
    "The north shore is steep and the water turns dark a few metres out.",
    "We rowed along the reeds and counted the nesting grebes again.",
    "Ice went out on the ninth of May, two days later than last spring.",
    "Water temperature at one metre: 11.4 degrees; at ten metres: 6.2 degrees.",
    "The outlet stream was low, and the old weir is showing its stones.",
    "Clear sky until noon, then cloud came over the ridge from the west.",
    "Samples 14 to 22 went to the lab in the blue cool box.",
    "The path around the east side is washed out below the second bridge.",
]

TROUT = "Brown trout were rising near the inlet at dusk, more than last year."

# (path, how many lines, line after which the trout sentence stands or None)
FILES = [
    ("Lakes/Blackwater/field-notes-2024.txt", 40, 27),
    ("Lakes/Blackwater/field-notes-2025.txt", 55, 12),
    ("Lakes/Blackwater/depth-survey.csv", 0, None),
    ("Lakes/Blackwater/shore.jpg", 0, None),
    ("Lakes/Silver Tarn/visit-june.txt", 18, None),
    ("Lakes/Silver Tarn/visit-august.txt", 24, 5),
    ("Lakes/Silver Tarn/water-samples.csv", 0, None),
    ("Lakes/Silver Tarn/outlet.png", 0, None),
    ("Lakes/Long Water/notes.md", 30, 20),
    ("Lakes/Long Water/boat-log.txt", 60, None),
    ("Reports/annual-report-2024.md", 80, 66),
    ("Reports/annual-report-2025.md", 90, None),
    ("Reports/drafts/fish-count-draft.txt", 25, 3),
    ("Letters/to-the-angling-club.txt", 12, 1),
    ("Letters/to-the-council.txt", 14, None),
    ("Letters/thanks-to-volunteers.md", 9, None),
    ("todo.txt", 6, None),
]


def text_of(lines, trout_after):
    body = []
    for number in range(lines):
        body.append(LINES[(number * 5 + lines) % len(LINES)])
        if number == trout_after:
            body.append(TROUT)
    return "\n".join(body) + "\n"


def table_of(path):
    rows = ["station,depth_m,temperature_c"]
    for station in range(1, 41):
        rows.append("%d,%.1f,%.1f" % (station, station * 0.7 + len(path) % 5, 12 - station * 0.15))
    return "\n".join(rows) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    top = sys.argv[1]
    for index, (relative, lines, trout_after) in enumerate(FILES):
        path = os.path.join(top, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if relative.endswith(".csv"):
            data = table_of(relative).encode()
        elif relative.endswith((".jpg", ".png")):
            data = bytes((index * 37 + n * 11) % 256 for n in range(20000 + index * 3000))
        else:
            data = text_of(lines, trout_after).encode()
        with open(path, "wb") as out:
            out.write(data)
        # Fixed dates, a day apart, so the Modified column reads the same every time.
        stamp = 1735732800 + index * 86400
        os.utime(path, (stamp, stamp))


if __name__ == "__main__":
    main()
