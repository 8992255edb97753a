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


def make_tree(args):
    folder = args.tree or os.path.join(tempfile.gettempdir(), f"tarn-bench-{args.files}-{args.dirs}")
    manifest_path = folder + ".json"
    if not os.path.exists(manifest_path):
        print(f"making the tree {folder} ({args.files} files in {args.dirs} folders)...", flush=True)
        subprocess.run([sys.executable, GEN_TREE, folder, "--seed", "1", "--files", str(args.files),
                        "--dirs", str(args.dirs), "--max-depth", "12", "--text-fraction", "0.85",
                        "--manifest", manifest_path], check=True, stdout=subprocess.DEVNULL)
    with open(manifest_path) as manifest:
        return folder, json.load(manifest)


def warm(folder):
    subprocess.run(["find", folder, "-type", "f", "-exec", "cat", "{}", "+"], stdout=subprocess.DEVNULL)


def compare(name, runs, ours, peer, target):
    """Runs ours() and peer() alternately; each returns milliseconds."""
    mine, theirs = [], []
    for _ in range(runs):
        mine.append(ours())
        theirs.append(peer())
    ratio = statistics.median(a / b for a, b in zip(mine, theirs))
    verdict = "" if target is None else ("ok" if ratio <= target else "OVER TARGET")
    limit = "" if target is None else f" (target <= {target:.2f})"
    print(f"{name:58s} ours {statistics.median(mine):9.1f} ms  peer {statistics.median(theirs):9.1f} ms"
          f"  ratio {ratio:5.2f}{limit} {verdict}", flush=True)
    return ratio


def check_same_files(label, dump, expected):
    with open(dump, "rb") as rows:
        found = set(line for line in rows.read().split(b"\n") if line)
    same = found == expected
    print(f"  {label}: ours {len(found)} files, peer {len(expected)} files, {'same' if same else 'DIFFERENT'}")


def speed(args, bench):
    folder, manifest = make_tree(args)
    needle = manifest["needles"]["ascii"]
    mixed = needle.swapcase()
    warm(folder)
    hidden = ["--exclude=.*", "--exclude-dir=.*"]
    utf8 = dict(os.environ, LC_ALL="C.UTF-8")
    dump = os.path.join(tempfile.gettempdir(), "tarn-bench-rows.txt")

    print(f"tree {folder}: {manifest['files']} files, {manifest['dirs']} folders, {manifest['bytes'] / 1e9:.2f} GB")
    find = ["find", folder, "-name", ".*", "-prune", "-o", "-type", "f", "-printf", "%s %T@ %p\n"]
    compare("listing every file vs find -printf size, time, path", args.runs,
            lambda: run_ours(bench, folder)["ms"], lambda: run_peer(find), 1.5)

    grep = ["grep", "-rlF", *hidden, needle, folder]
    rg = ["rg", "-j1", "-lF", "--no-ignore", "--binary", needle, folder]
    compare("Normal, case-sensitive vs grep -rlF", args.runs,
            lambda: run_ours(bench, folder, "--string", needle, "--case")["ms"], lambda: run_peer(grep), 1.0)
    if subprocess.run(["which", "rg"], capture_output=True).returncode == 0:
        compare("Normal, case-sensitive vs rg -j1 -lF", args.runs,
                lambda: run_ours(bench, folder, "--string", needle, "--case")["ms"], lambda: run_peer(rg), None)
    run_ours(bench, folder, "--string", needle, "--case", dump=dump)
    check_same_files("case-sensitive", dump, peer_files(grep))

    grep_i = ["grep", "-rliF", *hidden, mixed, folder]
    compare("Normal, ignoring case vs grep -rliF (UTF-8 locale)", args.runs,
            lambda: run_ours(bench, folder, "--string", mixed)["ms"], lambda: run_peer(grep_i, utf8), 1.2)
    run_ours(bench, folder, "--string", mixed, dump=dump)
    check_same_files("ignoring case", dump, peer_files(grep_i, utf8))

    utf8_needle = manifest["needles"]["utf8"]
    grep_u = ["grep", "-rliF", *hidden, utf8_needle.upper(), folder]
    run_ours(bench, folder, "--string", utf8_needle.upper(), dump=dump)
    check_same_files("ignoring case, non-ASCII needle", dump, peer_files(grep_u, utf8))

    compare("Criteria *needle* vs Normal", args.runs,
            lambda: run_ours(bench, folder, "--string", f"*{needle}*", "--case", "--criteria")["ms"],
            lambda: run_ours(bench, folder, "--string", needle, "--case")["ms"], 1.5)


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
    verdict = "ok" if per_row <= 250 else "OVER TARGET"
    print(f"memory: {result['rows']} rows, {per_row:.0f} bytes per row above the idle window"
          f" (target <= 250) {verdict}", flush=True)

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
    parser.add_argument("--files", type=int, default=200000)
    parser.add_argument("--dirs", type=int, default=20000)
    parser.add_argument("--tree", help="where to make the tree (default: a folder in the temporary folder)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--memory-rows", type=int, default=1000000)
    parser.add_argument("--only", choices=["speed", "memory"])
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "tarn-bench")
    if args.only != "memory":
        speed(args, bench)
    if args.only != "speed":
        memory(args, bench)


if __name__ == "__main__":
    main()
