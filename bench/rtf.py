#!/usr/bin/env python3
"""Benchmark of the RTF reader against QTextDocument's own HTML reader.

Makes an RTF document of about 20 MB (paragraphs of words with bold and
italic runs, changes of font and colour, \\'hh and \\u escapes, a few
tables) and the same document as HTML, once, under --work. bench/rtf_bench.cpp
reads one of them: the RTF through readRtf into the viewer's document, the
HTML through QTextDocument::setHtml; both run alternately, each in a fresh
process, and the script prints the medians and the median of the paired
time ratios RTF / HTML.
"""
import argparse
import html
import json
import os
import random
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

FONTS = ["Times New Roman", "Arial", "Courier New"]
COLOURS = [(0, 0, 0), (192, 0, 0), (0, 96, 0), (0, 0, 160)]
WORDS = ["the", "search", "window", "folder", "file", "lists", "every", "match", "caret", "viewer", "results",
         "pattern", "size", "date", "contents", "found", "open", "copy", "move", "delete"]
# Words written with escapes in the RTF: (text, RTF in the document's code page 1252 or the Cyrillic font).
ESCAPED = [("café", r"caf\'e9"), ("naïve", r"na\'efve"), ("€5", r"\u8364?5"), ("日本", r"\u26085?\u26412?"),
           ("данные", r"{\f3 \'e4\'e0\'ed\'ed\'fb\'e5}")]

RTF_HEADER = (r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}"
              r"{\f2\fmodern Courier New;}{\f3\fswiss\fcharset204 Arial;}}"
              "{\\colortbl;" + "".join(rf"\red{r}\green{g}\blue{b};" for r, g, b in COLOURS) + "}\n")
HTML_HEADER = "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family:'Times New Roman'\">\n"


def run_of_words(rng):
    """A run of text as (plain text, RTF text)."""
    plain, rtf = [], []
    for _ in range(rng.randint(2, 9)):
        if rng.random() < 0.05:
            text, escaped = rng.choice(ESCAPED)
            plain.append(text)
            rtf.append(escaped)
        else:
            word = rng.choice(WORDS)
            plain.append(word)
            rtf.append(word)
    return " ".join(plain) + " ", " ".join(rtf) + " "


def paragraph(rng):
    """One paragraph as (RTF, HTML), with runs in various formats."""
    rtf, markup = [r"\pard "], ["<p>"]
    for _ in range(rng.randint(3, 8)):
        plain, escaped = run_of_words(rng)
        bold, italic = rng.random() < 0.2, rng.random() < 0.15
        font = rng.randrange(len(FONTS)) if rng.random() < 0.1 else 0
        colour = rng.randrange(1, len(COLOURS)) if rng.random() < 0.1 else 0
        controls = (r"\b" if bold else "") + (r"\i" if italic else "") + (rf"\f{font}" if font else "") \
            + (rf"\cf{colour + 1}" if colour else "")
        rtf.append("{" + controls + " " + escaped + "}" if controls else escaped)
        styles = ([f"font-family:'{FONTS[font]}'"] if font else []) \
            + (["color:#%02x%02x%02x" % COLOURS[colour]] if colour else [])
        text = html.escape(plain)
        text = f"<b>{text}</b>" if bold else text
        text = f"<i>{text}</i>" if italic else text
        markup.append(f"<span style=\"{';'.join(styles)}\">{text}</span>" if styles else text)
    rtf.append("\\par\n")
    markup.append("</p>\n")
    return "".join(rtf), "".join(markup)


def table(rng, rows=6, columns=4):
    rtf, markup = [], ["<table border=\"1\">"]
    for _ in range(rows):
        cells = [rng.choice(WORDS) + " " + rng.choice(WORDS) for _ in range(columns)]
        rtf.append(r"\trowd" + "".join(rf"\cellx{2000 * (i + 1)}" for i in range(columns)) + r"\pard\intbl "
                   + "".join(cell + r"\cell " for cell in cells) + "\\row\n")
        markup.append("<tr>" + "".join(f"<td>{cell}</td>" for cell in cells) + "</tr>")
    rtf.append("\\pard\n")
    markup.append("</table>\n")
    return "".join(rtf), "".join(markup)


def make_files(work, size):
    """The RTF and HTML documents, made once; paragraphs of one block of about
    1 MB repeat up to the size."""
    rtf_path, html_path = os.path.join(work, "document.rtf"), os.path.join(work, "document.html")
    if os.path.exists(rtf_path) and os.path.exists(html_path):
        return rtf_path, html_path
    rng = random.Random(11)
    rtf_block, html_block = [], []
    block_size = 0
    while block_size < 1 << 20:
        rtf, markup = table(rng) if rng.random() < 0.002 else paragraph(rng)
        rtf_block.append(rtf)
        html_block.append(markup)
        block_size += len(rtf)
    rtf_text, html_text = "".join(rtf_block), "".join(html_block)
    repeats = max(1, size // len(rtf_text))
    with open(rtf_path, "w", encoding="ascii") as out:
        out.write(RTF_HEADER + rtf_text * repeats + "}\n")
    with open(html_path, "w", encoding="utf-8") as out:
        out.write(HTML_HEADER + html_text * repeats + "</body></html>\n")
    return rtf_path, html_path


def run(bench, path, as_html):
    command = [bench, path] + (["--html"] if as_html else [])
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "tarn-rtf-bench"),
                        help="where the documents go; needs about 45 MB")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "rtf-bench")
    os.makedirs(args.work, exist_ok=True)
    rtf_path, html_path = make_files(args.work, 20 << 20)
    for path in (rtf_path, html_path):
        subprocess.run(["cat", path], stdout=subprocess.DEVNULL)
    rtf_runs, html_runs = [], []
    for _ in range(args.runs):
        rtf_runs.append(run(bench, rtf_path, False))
        html_runs.append(run(bench, html_path, True))
    ratios = [r["ms"] / h["ms"] for r, h in zip(rtf_runs, html_runs)]
    ratio = statistics.median(ratios)
    target = 5.0
    verdict = "ok" if ratio <= target else "OVER TARGET"
    print(f"read {os.path.getsize(rtf_path) / 1e6:4.0f} MB RTF into the viewer's document:"
          f" rtf {statistics.median(r['ms'] for r in rtf_runs):8.1f} ms"
          f"  setHtml {statistics.median(h['ms'] for h in html_runs):8.1f} ms"
          f"  ratio {ratio:4.2f} ({min(ratios):4.2f}-{max(ratios):4.2f}, {len(ratios)} pairs) (target <= {target}) {verdict}", flush=True)


if __name__ == "__main__":
    main()
