#!/usr/bin/env python3
"""Benchmark of the viewer against peers run on the same files.

bench/viewer_bench.cpp opens a text or RTF file by a double click on its row
in the real main window (offscreen) and times the first screen, the caret on
a match near the end, and the whole index of a plain-text file; with
--decode the same program only reads the file and decodes it into one
QString, the yardstick for RTF. A plain-text file is compared with `wc -l`
(the index) and `wc -m` (the caret, which needs every character counted up
to the match), an RTF file with the decoding. Every file is opened as
found by the needle, its occurrences marked; F3 to an occurrence 50 MB
further is timed against `wc -m` on the same file. Ours and the peers run
alternately, each in a fresh process; the script prints the medians, the
median of the paired ratios with the lowest and highest pair, and the
viewer's peak memory above the idle program.
"""
import argparse
import json
import os
import random
import statistics
import shutil
import subprocess
import tempfile
import time

import rtf

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NEEDLE = "NeedleVZ_4242"
WORDS = ["the", "search", "window", "folder", "file", "lists", "every", "match", "caret", "viewer",
         "größe", "naïve", "café", "Ωmega", "данные", "日本語", "emoji😀"]


def word_lines(seed):
    """About a million characters of lines of words, some of them multibyte."""
    rng = random.Random(seed)
    lines = []
    while sum(len(line) for line in lines) < 1 << 20:
        lines.append(" ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14))) + "\n")
    return "".join(lines)


def make_file(path, size):
    """Text lines of words, some of them multibyte, with the needle near the end.
    Returns the 1-based character position of the needle."""
    if os.path.exists(path + ".pos"):
        with open(path + ".pos") as saved:
            return int(saved.read())
    block = word_lines(7)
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


def make_two_needles(path, size):
    """make_file's lines with the needle at a quarter and at three quarters
    of the file. Returns the 1-based character positions of both."""
    if os.path.exists(path + ".pos"):
        with open(path + ".pos") as saved:
            return tuple(int(n) for n in saved.read().split())
    block = word_lines(13)
    block_bytes = block.encode()
    quarter = max(1, size // 4 // len(block_bytes))
    needle_line = "here is the " + NEEDLE + " again\n"
    positions = []
    with open(path, "wb") as out:
        characters = 0
        for repeats in (quarter, 2 * quarter, quarter):
            for _ in range(repeats):
                out.write(block_bytes)
            characters += len(block) * repeats
            if len(positions) < 2:
                positions.append(characters + needle_line.index(NEEDLE) + 1)
                out.write(needle_line.encode())
                characters += len(needle_line)
    with open(path + ".pos", "w") as saved:
        saved.write(" ".join(str(n) for n in positions))
    return tuple(positions)


def write_repeated(out, unit, count):
    """Writes `unit` `count` times, in large pieces."""
    piece = unit * max(1, (8 << 20) // len(unit))
    per_piece = len(piece) // len(unit)
    for _ in range(count // per_piece):
        out.write(piece)
    out.write(unit * (count % per_piece))


def make_lines(path, size):
    """80-byte ASCII lines, the needle in the line at 99 % of the file.
    Returns the 1-based character position of the needle."""
    line = b"0123456789 the quick brown fox jumps over the lazy dog 0123456789 abcdefghijklm\n"
    assert len(line) == 80
    lines = size // len(line)
    before = lines * 99 // 100
    needle_line = (NEEDLE + " ").encode().ljust(len(line) - 1, b".") + b"\n"
    with open(path, "wb") as out:
        write_repeated(out, line, before)
        out.write(needle_line)
        write_repeated(out, line, lines - before - 1)
    return before * len(line) + 1


def make_one_line(path, size):
    """One line of words without a line end, the needle near its end."""
    with open(path, "wb") as out:
        write_repeated(out, b"word ", (size - 4096) // 5)
        out.write((NEEDLE + " and the end").encode())
    return (size - 4096) // 5 * 5 + 1


def make_empty_lines(path, count):
    """`count` empty lines, then a line with the needle."""
    with open(path, "wb") as out:
        write_repeated(out, b"\n", count)
        out.write((NEEDLE + "\n").encode())
    return count + 1


def timed(command):
    """Seconds `command` took, and its output."""
    start = time.perf_counter()
    output = subprocess.run(command, check=True, capture_output=True, text=True,
                            env=dict(os.environ, LC_ALL="C.UTF-8")).stdout
    return time.perf_counter() - start, output


def spread(ratios):
    return f"{statistics.median(ratios):4.2f} ({min(ratios):4.2f}-{max(ratios):4.2f}, {len(ratios)} pairs)"


def compare_text(bench, label, path, position, runs, caret_target, index_target=None):
    """The viewer against `wc -l` and `wc -m`, pair after pair."""
    size = os.path.getsize(path)
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL)
    viewed, index_ratios, caret_ratios = [], [], []
    lines = 0
    for _ in range(runs):
        viewed.append(run(bench, path, position, False, ["--sought", NEEDLE]))
        count_seconds, output = timed(["wc", "-l", path])
        lines = int(output.split()[0])
        index_ratios.append(viewed[-1]["indexed_ms"] / 1000 / count_seconds)
        viewed.append(run(bench, path, position, False, ["--sought", NEEDLE]))
        characters_seconds, _ = timed(["wc", "-m", path])
        caret_ratios.append(viewed[-1]["ms"] / 1000 / characters_seconds)
    first = max(v["first_ms"] for v in viewed)
    worst_tick = max(v["worst_tick_ms"] for v in viewed)
    memory = max((v["peak_rss_kb"] - v["idle_rss_kb"]) * 1024 for v in viewed)
    memory_limit = (64 << 20) + 3 * lines
    index_bytes = viewed[-1]["index_bytes"]
    per_segment = index_bytes / viewed[-1]["segments"]
    per_line = f"{index_bytes / lines:.2f} bytes a line, " if lines > 0 else ""
    ok = (first <= 300 and (index_target is None or statistics.median(index_ratios) <= index_target)
          and statistics.median(caret_ratios) <= caret_target and memory <= memory_limit)
    index_target_text = "" if index_target is None else f" (target <= {index_target})"
    print(f"{label} ({size / 1e6:.0f} MB, {lines} lines): first screen {first:.0f} ms (target <= 300)"
          f"  index / wc -l {spread(index_ratios)}{index_target_text}"
          f"  caret / wc -m {spread(caret_ratios)} (target <= {caret_target})"
          f"  peak memory {memory / 2**20:.0f} MB (target <= {memory_limit / 2**20:.0f})"
          f"  index {per_line}{per_segment:.2f} bytes a segment"
          f"  longest wait of the window while indexing {worst_tick:.0f} ms  {'ok' if ok else 'OVER TARGET'}",
          flush=True)


def compare_made_text(bench, label, path, make, runs, caret_target, index_target=None):
    """compare_text on a file made for it and removed after."""
    try:
        compare_text(bench, label, path, make(path), runs, caret_target, index_target)
    finally:
        if os.path.exists(path):
            os.remove(path)


def run(bench, path, position, decode, extra=()):
    command = [bench, path, "--position", str(position)] + (["--decode"] if decode else []) + list(extra)
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def compare_f3(bench, path, positions, runs):
    """F3 from the needle at a quarter of the file to the one at three
    quarters, pair after pair with `wc -m` on the file."""
    size = os.path.getsize(path)
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL)
    f3_ms, counted_ms = [], []
    for _ in range(runs):
        f3_ms.append(run(bench, path, positions[0], False, ["--sought", NEEDLE, "--f3"])["f3_ms"])
        seconds, _ = timed(["wc", "-m", path])
        counted_ms.append(seconds * 1000)
    ratios = [f / c for f, c in zip(f3_ms, counted_ms)]
    median = statistics.median(f3_ms)
    print(f"F3 to the needle {(positions[1] - positions[0]) / 1e6:.0f} M characters further in {size / 1e6:.0f} MB:"
          f" {median:.0f} ms ({min(f3_ms):.0f}-{max(f3_ms):.0f}, {runs} pairs) (target <= 500)"
          f"  wc -m {statistics.median(counted_ms):.0f} ms  ratio {spread(ratios)}"
          f"  {'ok' if median <= 500 else 'OVER TARGET'}", flush=True)


def compare(bench, kind, path, position, runs, time_target, memory_target):
    size = os.path.getsize(path)
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL)
    viewed, decoded = [], []
    for _ in range(runs):
        viewed.append(run(bench, path, position, False, ["--sought", NEEDLE]))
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
                        help="where the kept files go; needs about 1.3 GB")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--huge-runs", type=int,
                        help="pairs for the files made in the build folder (default: half of --runs, at least 2)")
    parser.add_argument("--no-large", action="store_true",
                        help="leave out the 1 GB text, the 100 MB RTF and the files made in the build folder "
                             "(10 GB of lines, a 1 GB line, 500 M empty lines)")
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "viewer-bench")
    os.makedirs(args.work, exist_ok=True)
    medium = os.path.join(args.work, "100MB.txt")
    compare_text(bench, "100 MB of words", medium, make_file(medium, 100 << 20), args.runs, 1.2)
    two_needles = os.path.join(args.work, "100MB-two-needles.txt")
    compare_f3(bench, two_needles, make_two_needles(two_needles, 100 << 20), args.runs)
    if not args.no_large:
        large = os.path.join(args.work, "1GB.txt")
        compare_text(bench, "1 GB of words", large, make_file(large, 1 << 30), max(3, args.runs // 2), 1.2)
        huge_runs = args.huge_runs or max(2, args.runs // 2)
        if shutil.disk_usage(args.build).free < (12 << 30):
            print("10 GB of lines: left out, less than 12 GB free in the build folder")
        else:
            compare_made_text(bench, "10 GB of 80-byte lines", os.path.join(args.build, "viewer-10GB.txt"),
                              lambda path: make_lines(path, 10 << 30), huge_runs, 1.5, 1.5)
        compare_made_text(bench, "one 1 GB line", os.path.join(args.build, "viewer-1GB-line.txt"),
                          lambda path: make_one_line(path, 1 << 30), huge_runs, 1.2)
        compare_made_text(bench, "500 M empty lines", os.path.join(args.build, "viewer-empty-lines.txt"),
                          lambda path: make_empty_lines(path, 500_000_000), huge_runs, 1.2)
    report = os.path.join(args.work, "20MB.rtf")
    compare(bench, "RTF", report, make_rtf(report, 20 << 20), args.runs, 10.0, 3.0)
    if not args.no_large:
        large_report = os.path.join(args.work, "100MB.rtf")
        compare(bench, "RTF", large_report, make_rtf(large_report, 100 << 20), max(3, args.runs // 2), 10.0, 3.0)


if __name__ == "__main__":
    main()
