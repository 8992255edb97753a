#!/usr/bin/env python3
"""Benchmark of the viewer against reading and decoding the same file.

bench/viewer_bench.cpp opens a text or RTF file by a double click on its row
in the real main window (offscreen) until the caret sits on a match near the
end and is drawn; with --decode the same program only reads the file and
decodes it into one QString. Both run alternately, each in a fresh process,
and the script prints the medians, the median of the paired time ratios
viewer / decode with the lowest and highest pair, and the viewer's peak
memory above the idle program as a multiple of the file's size.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import tempfile

import rtf

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NEEDLE = "NeedleVZ_4242"
WORDS = ["the", "search", "window", "folder", "file", "lists", "every", "match", "caret", "viewer",
         "größe", "naïve", "café", "Ωmega", "данные", "日本語", "emoji😀"]


def make_file(path, size):
    """Text lines of words, some of them multibyte, with the needle near the end.
    Returns the 1-based character position of the needle."""
    if os.path.exists(path + ".pos"):
        with open(path + ".pos") as saved:
            return int(saved.read())
    rng = random.Random(7)
    lines = []
    while sum(len(line) for line in lines) < 1 << 20:
        lines.append(" ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14))) + "\n")
    block = "".join(lines)
    block_bytes = block.encode()
    repeats = max(1, (size - 4096) // len(block_bytes))
    with open(path, "wb") as out:
        for _ in range(repeats):
            out.write(block_bytes)
        tail = "one more line before it\nhere is the " + NEEDLE + " at last\nand a line after it\n"
        out.write(tail.encode())
    position = len(block) * repeats + tail.index(NEEDLE) + 1
    with open(path + ".pos", "w") as saved:
        saved.write(str(position))
    return position


def make_rtf(path, size):
    """An RTF document of paragraphs in various formats (rtf.py's), with the
    needle in the last one. Returns the 1-based character position of the
    needle in the file's text, as the content test counts it."""
    if os.path.exists(path + ".pos"):
        with open(path + ".pos") as saved:
            return int(saved.read())
    rng = random.Random(11)
    block = []
    while sum(len(part) for part in block) < 1 << 20:
        block.append(rtf.paragraph(rng)[0])
    block_text = "".join(block)
    head = rtf.RTF_HEADER + block_text * max(1, (size - 4096) // len(block_text))
    tail = "\\pard one more paragraph before it\\par\n\\pard here is the {\\b " + NEEDLE + "} at last\\par\n}\n"
    with open(path, "w", encoding="ascii") as out:
        out.write(head + tail)
    position = len(head) + tail.index(NEEDLE) + 1
    with open(path + ".pos", "w") as saved:
        saved.write(str(position))
    return position


def run(bench, path, position, decode):
    command = [bench, path, "--position", str(position)] + (["--decode"] if decode else [])
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def compare(bench, kind, path, position, runs, time_target, memory_target):
    size = os.path.getsize(path)
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL)
    viewed, decoded = [], []
    for _ in range(runs):
        viewed.append(run(bench, path, position, False))
        decoded.append(run(bench, path, position, True))
    ratios = [v["ms"] / d["ms"] for v, d in zip(viewed, decoded)]
    ratio = statistics.median(ratios)
    memory = statistics.median((v["peak_rss_kb"] - v["idle_rss_kb"]) * 1024 / size for v in viewed)
    verdict = "ok" if ratio <= time_target and (memory_target is None or memory <= memory_target) else "OVER TARGET"
    memory_text = f"memory {memory:4.2f}x the file" + ("" if memory_target is None else f" (target <= {memory_target})")
    print(f"open {size / 1e6:6.0f} MB {kind} at the end: viewer {statistics.median(v['ms'] for v in viewed):8.1f} ms"
          f"  decode {statistics.median(d['ms'] for d in decoded):8.1f} ms  ratio {ratio:4.2f}"
          f" ({min(ratios):4.2f}-{max(ratios):4.2f}, {runs} pairs) (target <= {time_target})  {memory_text} {verdict}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "tarn-viewer-bench"),
                        help="where the files go; needs about 1.3 GB")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-large", action="store_true", help="leave out the 1 GB text and the 100 MB RTF file")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "viewer-bench")
    os.makedirs(args.work, exist_ok=True)
    medium = os.path.join(args.work, "100MB.txt")
    compare(bench, "text", medium, make_file(medium, 100 << 20), args.runs, 3.0, 2.5)
    if not args.no_large:
        large = os.path.join(args.work, "1GB.txt")
        compare(bench, "text", large, make_file(large, 1 << 30), max(3, args.runs // 2), 3.0, None)
    report = os.path.join(args.work, "20MB.rtf")
    compare(bench, "RTF", report, make_rtf(report, 20 << 20), args.runs, 10.0, 3.0)
    if not args.no_large:
        large_report = os.path.join(args.work, "100MB.rtf")
        compare(bench, "RTF", large_report, make_rtf(large_report, 100 << 20), max(3, args.runs // 2), 10.0, 3.0)


if __name__ == "__main__":
    main()
