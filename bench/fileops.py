#!/usr/bin/env python3
"""Benchmarks of the file-operation service against cp, mv and gio trash.

bench/fileops_bench.cpp runs one request through the real service with
nobody watching. Each scenario runs ours and the peer alternately, A B A B
..., each run on a fresh copy of the data made beforehand (not timed) and
with the page cache's dirty data written out first; it prints the medians,
the median of the paired ratios ours / peer, and the target.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

SMALL_FILES = 10000
SMALL_SIZE = 4096
BIG_SIZE = 1 << 30


def make_data(work):
    """The master copies: one 1 GiB file and 10,000 small files."""
    master = os.path.join(work, "master")
    marker = os.path.join(master, ".complete")
    if os.path.exists(marker):
        return master
    print(f"making the data in {master}...", flush=True)
    os.makedirs(os.path.join(master, "small"), exist_ok=True)
    block = os.urandom(1 << 20)
    with open(os.path.join(master, "big.bin"), "wb") as big:
        for _ in range(BIG_SIZE // len(block)):
            big.write(block)
    for n in range(SMALL_FILES):
        with open(os.path.join(master, "small", f"file-{n:05d}.txt"), "wb") as small:
            small.write(os.urandom(SMALL_SIZE // 2) * 2)
    open(marker, "w").close()
    return master


class Run:
    """One run's folders: a fresh copy of the sources and an empty destination.

    The sources lie under `elsewhere`, on another file system, when given."""

    def __init__(self, work, master, what, elsewhere=None):
        self.root = os.path.join(work, "run")
        self.source_root = os.path.join(elsewhere, "tarn-fileops-bench-run") if elsewhere else None
        self.clear()
        self.source = os.path.join(self.source_root or self.root, "source")
        self.destination = os.path.join(self.root, "destination")
        self.data_home = os.path.join(self.root, "data")
        os.makedirs(self.source)
        os.makedirs(self.destination)
        os.makedirs(self.data_home)
        if what == "big":
            subprocess.run(["cp", os.path.join(master, "big.bin"), self.source], check=True)
            self.files = [os.path.join(self.source, "big.bin")]
        else:
            names = sorted(os.listdir(os.path.join(master, "small")))
            subprocess.run(["cp", "-a", os.path.join(master, "small", "."), self.source], check=True)
            self.files = [os.path.join(self.source, name) for name in names]
        os.sync()

    def clear(self):
        for root in (self.root, self.source_root):
            if root and os.path.exists(root):
                shutil.rmtree(root)
        os.sync()

    def env(self):
        # Trashed files go to this run's own trash, not the user's.
        return dict(os.environ, XDG_DATA_HOME=self.data_home)


def timed(command, env=None):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    elapsed = (time.perf_counter() - start) * 1000
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed: {result.stderr.decode(errors='replace')[:500]}")
    return elapsed


def compare(args, master, scenario):
    """Runs ours and the peer alternately, each on fresh data, and prints the result."""
    name, what, ours, peer, check, target = scenario
    elsewhere = None
    if what.endswith(" elsewhere"):
        what, elsewhere = what.split()[0], args.elsewhere
    mine, theirs = [], []
    for _ in range(args.runs):
        for command_of, times in ((ours, mine), (peer, theirs)):
            run = Run(args.work, master, what, elsewhere)
            times.append(timed(command_of(run), run.env()))
            if not check(run):
                sys.exit(f"{name}: a run did not do its job")
            run.clear()
    ratio = statistics.median(a / b for a, b in zip(mine, theirs))
    verdict = "" if target is None else ("ok" if ratio <= target else "OVER TARGET")
    limit = "" if target is None else f" (target <= {target:.2f})"
    print(f"{name:44s} ours {statistics.median(mine):8.1f} ms  peer {statistics.median(theirs):8.1f} ms"
          f"  ratio {ratio:5.2f}{limit} {verdict}", flush=True)
    if args.verbose:
        print("    ours " + " ".join(f"{t:.0f}" for t in mine) + " ms, peer " + " ".join(f"{t:.0f}" for t in theirs)
              + " ms", flush=True)


def copied(run):
    return len(os.listdir(run.destination)) == len(run.files) and all(os.path.exists(f) for f in run.files)


def moved(run):
    return len(os.listdir(run.destination)) == len(run.files) and not os.listdir(run.source)


def trashed(run):
    trash = os.path.join(run.data_home, "Trash")
    return (not os.listdir(run.source)
            and len(os.listdir(os.path.join(trash, "files"))) == len(run.files)
            and len(os.listdir(os.path.join(trash, "info"))) == len(run.files))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--bench", help="the fileops-bench program (default: BUILD/bench/fileops-bench)")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "tarn-fileops-bench"),
                        help="where the data and the runs go; needs about 3 GiB")
    parser.add_argument("--elsewhere", default="/dev/shm",
                        help="a folder on another file system, for the moves across file systems (needs 1.1 GiB)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--verbose", action="store_true", help="print every run's time")
    parser.add_argument("--only", help="run only the scenarios whose name holds this text")
    args = parser.parse_args()
    bench = args.bench or os.path.join(args.build, "bench", "fileops-bench")
    if shutil.which("gio") is None:
        sys.exit("gio is missing (Debian package libglib2.0-bin)")
    master = make_data(args.work)
    # Throughput at least 0.8 times the peer's is time at most 1.25 times.
    scenarios = [
        ("copy one 1 GiB file vs cp", "big", lambda r: [bench, "copy", r.destination, *r.files],
         lambda r: ["cp", "-t", r.destination, *r.files], copied, 1.25),
        ("copy 10,000 files of 4 KB vs cp", "small", lambda r: [bench, "copy", r.destination, *r.files],
         lambda r: ["cp", "-t", r.destination, *r.files], copied, 1.25),
        ("copy 10,000 files of 4 KB vs cp -p", "small", lambda r: [bench, "copy", r.destination, *r.files],
         lambda r: ["cp", "-p", "-t", r.destination, *r.files], copied, None),
        ("move 10,000 files, one file system, vs mv", "small", lambda r: [bench, "move", r.destination, *r.files],
         lambda r: ["mv", "-t", r.destination, *r.files], moved, None),
        # mv leaves its copies in the page cache; ours waits for the disk
        # before it removes the sources, so that a power cut loses nothing.
        ("move one 1 GiB file across file systems vs mv", "big elsewhere",
         lambda r: [bench, "move", r.destination, *r.files], lambda r: ["mv", "-t", r.destination, *r.files], moved,
         None),
        ("move 10,000 files across file systems vs mv", "small elsewhere",
         lambda r: [bench, "move", r.destination, *r.files], lambda r: ["mv", "-t", r.destination, *r.files], moved,
         None),
        ("trash 10,000 files vs gio trash", "small", lambda r: [bench, "trash", *r.files],
         lambda r: ["gio", "trash", *r.files], trashed, 2.0),
    ]
    for scenario in scenarios:
        if not args.only or args.only in scenario[0]:
            compare(args, master, scenario)


if __name__ == "__main__":
    main()
