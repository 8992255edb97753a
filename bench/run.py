#!/usr/bin/env python3
"""Benchmarks of Tarn Finder's search against the command-line tools.

Each scenario runs the real main window offscreen (bench/tarn_bench.cpp)
and its peer on the same warmed tree, alternating A B A B ..., and prints
the medians and the median of the paired ratios next to the target.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
GEN_TREE = os.path.join(ROOT, "..", "shared", "tools", "gen-tree.py")


def run_ours(bench, folder, *args, dump=None):
    command = [bench, "--folder", folder, *args]
    if dump:
        command += ["--dump", dump]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def run_peer(command, env=None):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return (time.perf_counter() - start) * 1000


def peer_files(command, env=None):
    output = subprocess.run(command, capture_output=True, env=env).stdout
    return set(line for line in output.split(b"\n") if line)


# The shapes of tree the search is measured on: gen-tree.py's knobs for the
# synthetic ones, and a real folder read as it is.
SHAPES = {
    "wide": {"seed": 1, "files": 200000, "dirs": 20000, "knobs": ["--max-depth", "12", "--text-fraction", "0.85"]},
    "small-folders": {"seed": 2, "files": 150000, "dirs": 30000,
                      "knobs": ["--max-depth", "16", "--text-fraction", "0.85"]},
    "large-files": {"seed": 3, "files": 200, "dirs": 20,
                    "knobs": ["--max-depth", "3", "--text-fraction", "0.85", "--small-min", "1000000",
                              "--small-max", "50000000", "--large-fraction", "0"]},
    "usr": {"folder": "/usr"},
}
# Needles for a real tree, which holds none planted: absent ones, so every
# file is read to its end.
REAL_NEEDLES = {"ascii": "Tarn_Finder_Needle_7731", "utf8": "Gr\u00f6\u00dfen\u00e4nderung_7731"}


def make_tree(shape):
    recipe = SHAPES[shape]
    if "folder" in recipe:
        return recipe["folder"], {"needles": REAL_NEEDLES, "real": True}
    folder = os.path.join(tempfile.gettempdir(), f"tarn-bench-{shape}")
    manifest_path = folder + ".json"
    if not os.path.exists(manifest_path):
        print(f"making the tree {folder} ({recipe['files']} files in {recipe['dirs']} folders)...", flush=True)
        subprocess.run([sys.executable, GEN_TREE, folder, "--seed", str(recipe["seed"]), "--files", str(recipe["files"]),
                        "--dirs", str(recipe["dirs"]), *recipe["knobs"], "--manifest", manifest_path],
                       check=True, stdout=subprocess.DEVNULL)
    with open(manifest_path) as manifest:
        return folder, json.load(manifest)


def warm(folder):
    subprocess.run(["find", folder, "-type", "f", "-exec", "cat", "{}", "+"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


SHORT_RUN_MS = 20


def compare(name, runs, ours, peer, target, before=None, folder=None):
    """Runs ours() and peer() alternately; each returns milliseconds.
    `before` runs ahead of every single run (not timed): dropping the cache.
    Without it, `folder` is read once first, so that every line starts from
    the same warm cache whatever ran before it."""
    if folder and not before:
        warm(folder)
    mine, theirs = [], []
    pairs = runs
    while len(mine) < pairs:
        for run, times in ((ours, mine), (peer, theirs)):
            if before:
                before()
            times.append(run())
        # Runs of a few milliseconds swing by a third from one to the next:
        # they get ten times the pairs, which cost nothing.
        if len(mine) == 1 and max(mine[0], theirs[0]) < SHORT_RUN_MS:
            pairs = runs * 10
    ratios = [a / b for a, b in zip(mine, theirs)]
    ratio = statistics.median(ratios)
    verdict = "" if target is None else ("ok" if ratio <= target else "OVER TARGET")
    limit = "" if target is None else f" (target <= {target:.2f})"
    print(f"  {name:60s} ours {statistics.median(mine):9.1f} ms  peer {statistics.median(theirs):9.1f} ms"
          f"  ratio {ratio:5.2f} ({min(ratios):4.2f}-{max(ratios):4.2f}, {len(ratios)} pairs){limit} {verdict}",
          flush=True)
    return ratio


def check_same_files(label, dump, expected):
    with open(dump, "rb") as rows:
        found = set(line for line in rows.read().split(b"\n") if line)
    same = found == expected
    print(f"    {label}: ours {len(found)} files, peer {len(expected)} files, {'same' if same else 'DIFFERENT'}")


def speed(args, bench, shape):
    folder, manifest = make_tree(shape)
    real = manifest.get("real", False)
    needle = manifest["needles"]["ascii"]
    mixed = needle.swapcase()
    utf8_needle = manifest["needles"]["utf8"].upper()
    hidden = ["--exclude=.*", "--exclude-dir=.*"]
    utf8 = dict(os.environ, LC_ALL="C.UTF-8")
    dump = os.path.join(tempfile.gettempdir(), "tarn-bench-rows.txt")
    drop_cache = os.path.join(args.build, "bench", "drop-cache")
    size = f"{manifest['files']} files, {manifest['dirs']} folders, {manifest['bytes'] / 1e9:.2f} GB" if not real else "as it is"
    print(f"{shape}: {folder}, {size}", flush=True)

    find = ["find", folder, "-name", ".*", "-prune", "-o", "-type", "f", "-printf", "%s %T@ %p\n"]
    compare("listing every file vs find -printf size, time, path", args.runs,
            lambda: run_ours(bench, folder)["ms"], lambda: run_peer(find), 0.9, folder=folder)

    ours_case = lambda: run_ours(bench, folder, "--string", needle, "--case")["ms"]
    grep = ["grep", "-rlF", *hidden, needle, folder]
    rg_one = ["rg", "-j1", "-lF", "--no-ignore", "--binary", needle, folder]
    rg = ["rg", "-lF", "--no-ignore", "--binary", needle, folder]
    compare("Normal, case-sensitive vs grep -rlF", args.runs, ours_case, lambda: run_peer(grep), 0.8,
            folder=folder)
    compare("Normal, case-sensitive vs rg -j1 -lF", args.runs, ours_case, lambda: run_peer(rg_one), None,
            folder=folder)
    compare("Normal, case-sensitive vs rg -lF (its default threads)", args.runs, ours_case, lambda: run_peer(rg),
            1.0, folder=folder)
    if not real:
        run_ours(bench, folder, "--string", needle, "--case", dump=dump)
        check_same_files("case-sensitive", dump, peer_files(grep))

    grep_i = ["grep", "-rliF", *hidden, mixed, folder]
    compare("Normal, ignoring case vs grep -rliF (UTF-8 locale)", args.runs,
            lambda: run_ours(bench, folder, "--string", mixed)["ms"], lambda: run_peer(grep_i, utf8), 0.9,
            folder=folder)
    grep_u = ["grep", "-rliF", *hidden, utf8_needle, folder]
    compare("Normal, ignoring case, non-ASCII needle vs grep -rliF", args.runs,
            lambda: run_ours(bench, folder, "--string", utf8_needle)["ms"], lambda: run_peer(grep_u, utf8), 0.9,
            folder=folder)
    if not real:
        run_ours(bench, folder, "--string", mixed, dump=dump)
        check_same_files("ignoring case", dump, peer_files(grep_i, utf8))
        run_ours(bench, folder, "--string", utf8_needle, dump=dump)
        check_same_files("ignoring case, non-ASCII needle", dump, peer_files(grep_u, utf8))

    compare("Criteria *needle* vs Normal", args.runs,
            lambda: run_ours(bench, folder, "--string", f"*{needle}*", "--case", "--criteria")["ms"], ours_case, 1.2,
            folder=folder)

    if not args.no_cold:
        compare("cold cache: Normal, case-sensitive vs rg -lF (its default threads)", args.cold_runs, ours_case,
                lambda: run_peer(rg), 0.8, before=lambda: subprocess.run([drop_cache, folder]))


def make_flat_tree(folder, folders, files_per_folder):
    marker = os.path.join(folder, ".complete")
    if os.path.exists(marker):
        return
    print(f"making {folders * files_per_folder} empty files in {folder}...", flush=True)
    for f in range(folders):
        sub = os.path.join(folder, f"folder{f:04d}")
        os.makedirs(sub, exist_ok=True)
        for n in range(files_per_folder):
            os.close(os.open(os.path.join(sub, f"file-{n:05d}.txt"), os.O_CREAT | os.O_WRONLY, 0o644))
    open(marker, "w").close()


def memory(args, bench):
    rows_folder = os.path.join(tempfile.gettempdir(), f"tarn-bench-rows-{args.memory_rows}")
    make_flat_tree(rows_folder, 1000, args.memory_rows // 1000)
    warm(rows_folder)
    result = run_ours(bench, rows_folder)
    per_row = (result["peak_rss_kb"] - result["idle_rss_kb"]) * 1024 / max(result["rows"], 1)
    verdict = "ok" if per_row <= 150 else "OVER TARGET"
    print(f"memory: {result['rows']} rows, {per_row:.0f} bytes per row above the idle window"
          f" (target <= 150) {verdict}", flush=True)

    big_folder = os.path.join(tempfile.gettempdir(), "tarn-bench-big")
    os.makedirs(big_folder, exist_ok=True)
    big = os.path.join(big_folder, "big.bin")
    if not os.path.exists(big):
        with open(big, "wb") as out:
            out.truncate(4 << 30)
            out.seek((4 << 30) - 16)
            out.write(b"needle at end")
    small_folder = tempfile.mkdtemp(prefix="tarn-bench-small-")
    baseline = run_ours(bench, small_folder, "--string", "needle at end")
    tested = run_ours(bench, big_folder, "--string", "needle at end")
    growth = (tested["peak_rss_kb"] - baseline["peak_rss_kb"]) / 1024
    verdict = "ok" if growth <= 64 else "OVER TARGET"
    print(f"memory: content test of a 4 GiB file raises peak memory by {growth:.1f} MiB (target <= 64),"
          f" found {tested['rows']} row(s), {tested['ms']:.0f} ms {verdict}", flush=True)
    os.rmdir(small_folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--shapes", default=",".join(SHAPES), help="the shapes of tree to measure, by name")
    parser.add_argument("--runs", type=int, default=9, help="pairs a line (more for runs of a few milliseconds)")
    parser.add_argument("--cold-runs", type=int, default=9)
    parser.add_argument("--no-cold", action="store_true", help="leave out the cold-cache runs")
    parser.add_argument("--memory-rows", type=int, default=1000000)
    parser.add_argument("--only", choices=["speed", "memory"])
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "tarn-bench")
    if args.only != "memory":
        for shape in args.shapes.split(","):
            speed(args, bench, shape)
    if args.only != "speed":
        memory(args, bench)


if __name__ == "__main__":
    main()
