#!/usr/bin/env python3
"""Benchmark of the metafile renderer against drawing the same primitives
straight onto a QPainter.

Makes a metafile of about 10 MB and 500,000 drawing records (lines,
rectangles, ellipses, polygons, polylines and text, with changes of pen,
brush, font and text colour among them), once, and beside it a description
of the same primitives. bench/wmf_bench.cpp renders the metafile onto a
QImage as the picture loader does; with --direct it reads the description
beforehand (not timed) and draws the primitives onto a QImage of the same
size with the pens, brushes and fonts the renderer would make. Both run
alternately, each in a fresh process, and the script prints the medians
and the median of the paired ratios renderer / direct.
"""
import argparse
import json
import os
import random
import statistics
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
WIDTH, HEIGHT = 1600, 1200
DRAWING_RECORDS = 500000
WORDS = ["tarn", "finder", "metafile", "picture", "record", "brush", "pen", "ellipse", "caf\xe9", "na\xefve"]


class Metafile:
    """Records as 16-bit words, and the description of what they draw."""

    def __init__(self):
        self.records = []
        self.description = []
        self.drawing = 0

    def record(self, function, *values, tail=b""):
        parameters = struct.pack(f"<{len(values)}H", *(value & 0xFFFF for value in values)) + tail
        self.records.append(struct.pack("<IH", 3 + len(parameters) // 2, function) + parameters)

    def describe(self, *fields):
        self.description.append(" ".join(str(field) for field in fields))

    def pen(self, style, width, rgb):
        self.record(0x01F0, 0)  # the old pen leaves slot 0; the DC keeps it until the new one comes
        self.record(0x02FA, style, width, 0, rgb[0] | rgb[1] << 8, rgb[2])
        self.record(0x012D, 0)
        self.describe("pen", style, width, *rgb)

    def brush(self, kind, rgb, hatch):
        self.record(0x01F0, 1)
        self.record(0x02FC, kind, rgb[0] | rgb[1] << 8, rgb[2], hatch)
        self.record(0x012D, 1)
        self.describe("brush", kind, *rgb, hatch)

    def font(self, height, weight, italic):
        self.record(0x01F0, 2)
        self.record(0x02FB, -height, 0, 0, 0, weight, italic, 0, 0, 0, tail=b"DejaVu Sans".ljust(32, b"\0"))
        self.record(0x012D, 2)
        self.describe("font", height, weight, italic)

    def text_colour(self, rgb):
        self.record(0x0209, rgb[0] | rgb[1] << 8, rgb[2])
        self.describe("colour", *rgb)

    def line(self, x1, y1, x2, y2):
        self.record(0x0214, y1, x1)
        self.record(0x0213, y2, x2)
        self.describe("line", x1, y1, x2, y2)
        self.drawing += 1

    def box(self, name, function, left, top, right, bottom):
        self.record(function, bottom, right, top, left)
        self.describe(name, left, top, right, bottom)
        self.drawing += 1

    def points(self, name, function, points):
        flat = [coordinate for point in points for coordinate in point]
        self.record(function, len(points), *flat)
        self.describe(name, *flat)
        self.drawing += 1

    def text(self, x, y, text):
        data = text.encode("cp1252")
        self.record(0x0A32, y, x, len(data), 0, tail=data + b"\0" * (len(data) % 2))
        self.describe("text", x, y, text.encode("utf-8").hex())
        self.drawing += 1

    def bytes(self):
        # A placeable header at 96 units an inch: a unit a pixel.
        placeable = struct.pack("<IH4hHIH", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, 96, 0, 0)
        header = placeable + struct.pack("<HHHIHIH", 1, 9, 0x0300, 0, 3, 0, 0)
        setup = Metafile()
        setup.record(0x020B, 0, 0)
        setup.record(0x020C, HEIGHT, WIDTH)
        # Lines reach out of the picture; the clip keeps the picture's frame
        # the header's box, as the direct drawing's image is.
        setup.record(0x0416, HEIGHT, WIDTH, 0, 0)
        setup.record(0x0102, 1)  # transparent text
        setup.record(0x012E, 24)  # text on its baseline
        return header + b"".join(setup.records + self.records) + struct.pack("<IH", 3, 0)


def generate():
    rng = random.Random(11)
    out = Metafile()
    colour = lambda: (rng.randrange(256), rng.randrange(256), rng.randrange(256))
    out.pen(0, 0, (0, 0, 0))
    out.brush(0, (255, 255, 255), 0)
    out.font(14, 400, 0)
    while out.drawing < DRAWING_RECORDS:
        if out.drawing % 25 == 0:
            out.pen(rng.choice([0, 0, 0, 1, 2]), rng.choice([0, 0, 1, 2, 3]), colour())
        if out.drawing % 25 == 12:
            out.brush(rng.choice([0, 0, 0, 1, 2]), colour(), rng.randrange(6))
        if out.drawing % 200 == 100:
            out.font(rng.randrange(9, 30), rng.choice([400, 700]), rng.choice([0, 0, 1]))
        if out.drawing % 100 == 50:
            out.text_colour(colour())
        x, y = rng.randrange(WIDTH - 60), rng.randrange(HEIGHT - 60)
        w, h = rng.randrange(4, 60), rng.randrange(4, 60)
        kind = rng.random()
        if kind < 0.25:
            out.line(x, y, x + rng.randrange(-50, 50), y + rng.randrange(-50, 50))
        elif kind < 0.45:
            out.box("rect", 0x041B, x, y, x + w, y + h)
        elif kind < 0.60:
            out.box("ellipse", 0x0418, x, y, x + w, y + h)
        elif kind < 0.75:
            out.points("polygon", 0x0324, [(x + rng.randrange(w), y + rng.randrange(h))
                                           for _ in range(rng.randrange(3, 9))])
        elif kind < 0.80:
            out.points("polyline", 0x0325, [(x + rng.randrange(w), y + rng.randrange(h))
                                            for _ in range(rng.randrange(2, 7))])
        else:
            out.text(x, y + 30, " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 3))))
    return out


def make_files(work):
    metafile = os.path.join(work, "bench.wmf")
    description = os.path.join(work, "bench.ops")
    if not (os.path.exists(metafile) and os.path.exists(description)):
        print(f"making {metafile}...", flush=True)
        out = generate()
        with open(description, "w") as text:
            text.write(f"size {WIDTH} {HEIGHT}\n" + "\n".join(out.description) + "\n")
        with open(metafile, "wb") as data:
            data.write(out.bytes())
    return metafile, description


def run(bench, arguments):
    output = subprocess.run([bench] + arguments, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "tarn-wmf-bench"),
                        help="where the metafile and its description go; needs about 25 MB")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--corpus", default=os.path.join(ROOT, "tests", "data", "wmf"),
                        help="the folder of real metafiles to render each against its own drawing")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "wmf-bench")
    os.makedirs(args.work, exist_ok=True)
    metafile, description = make_files(args.work)
    rendered, direct = [], []
    for _ in range(args.runs):
        rendered.append(run(bench, [metafile]))
        direct.append(run(bench, ["--direct", description]))
    ratios = [r["ms"] / d["ms"] for r, d in zip(rendered, direct)]
    ratio = statistics.median(ratios)
    verdict = "ok" if ratio < 2.0 else "OVER TARGET"
    print(f"render {DRAWING_RECORDS} drawing records ({os.path.getsize(metafile) / 1e6:.1f} MB):"
          f" ours {statistics.median(r['ms'] for r in rendered):8.1f} ms"
          f"  direct {statistics.median(d['ms'] for d in direct):8.1f} ms"
          f"  ratio {ratio:4.2f} ({min(ratios):4.2f}-{max(ratios):4.2f}, {len(ratios)} pairs) (target < 2.0) {verdict}", flush=True)
    same = rendered[0]["pixels"] == direct[0]["pixels"]
    print(f"  the two pictures are {'the same' if same else 'DIFFERENT'}", flush=True)
    corpus(os.path.join(args.build, "bench", "wmf-corpus-bench"), args.corpus, max(9, args.runs))


def corpus(bench, folder, pairs):
    """Each metafile of the test corpus against a replay of its own drawing."""
    output = subprocess.run([bench, folder, "--pairs", str(pairs)], check=True, capture_output=True, text=True).stdout
    files = [json.loads(line) for line in output.splitlines() if line.startswith("{")]
    unread = [f["file"] for f in files if f.get("unread")]
    measured = sorted((f for f in files if not f.get("unread")), key=lambda f: f["ratio"], reverse=True)
    if not measured:
        print(f"render the corpus metafiles: none found in {folder}", flush=True)
        return
    over = [f for f in measured if f["ratio"] >= 2.0]
    print(f"render {len(measured)} corpus metafiles, each against a replay of its own drawing ({pairs} pairs a file):"
          f" median ratio {statistics.median(f['ratio'] for f in measured):4.2f},"
          f" worst {measured[0]['ratio']:4.2f} ({measured[0]['file']})"
          f" (target < 2.0 each) {'ok' if not over else f'{len(over)} OVER TARGET'}", flush=True)
    for f in measured[:5] + over[5:]:
        print(f"  {f['file']:40} {f['width']:5}x{f['height']:<5} ours {f['ours_ms']:8.3f} ms"
              f"  replay {f['direct_ms']:8.3f} ms  ratio {f['ratio']:5.2f} ({f['lowest']:4.2f}-{f['highest']:4.2f})",
              flush=True)
    if unread:
        print(f"  not read: {', '.join(unread)}", flush=True)


if __name__ == "__main__":
    main()
