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


class Scenario:
    """One run's folders: a fresh copy of the sources and an empty destination."""

    def __init__(self, work, master, what):
        self.root = os.path.join(work, "run")
        self.clear()
        self.source = os.path.join(self.root, "source")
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
        if os.path.exists(self.root):
            shutil.rmtree(self.root)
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


def compare(name, runs, work, master, what, ours, peer, check, target):
    """ours(scenario) and peer(scenario) return commands; check(scenario) tells whether the run did its job."""
    mine, theirs = [], []
    for _ in range(runs):
        for command_of, times in ((ours, mine), (peer, theirs)):
            scenario = Scenario(work, master, what)
            times.append(timed(command_of(scenario), scenario.env()))
            if not check(scenario):
                sys.exit(f"{name}: a run did not do its job")
            scenario.clear()
    ratio = statistics.median(a / b for a, b in zip(mine, theirs))
    verdict = "" if target is None else ("ok" if ratio <= target else "OVER TARGET")
    limit = "" if target is None else f" (target <= {target:.2f})"
    print(f"{name:44s} ours {statistics.median(mine):8.1f} ms  peer {statistics.median(theirs):8.1f} ms"
          f"  ratio {ratio:5.2f}{limit} {verdict}", flush=True)


def copied(scenario):
    return len(os.listdir(scenario.destination)) == len(scenario.files) and all(
        os.path.exists(f) for f in scenario.files)


def moved(scenario):
    return len(os.listdir(scenario.destination)) == len(scenario.files) and not os.listdir(scenario.source)


def trashed(scenario):
    trash = os.path.join(scenario.data_home, "Trash")
    return (not os.listdir(scenario.source)
            and len(os.listdir(os.path.join(trash, "files"))) == len(scenario.files)
            and len(os.listdir(os.path.join(trash, "info"))) == len(scenario.files))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--bench", help="the fileops-bench program (default: BUILD/bench/fileops-bench)")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "tarn-fileops-bench"),
                        help="where the data and the runs go; needs about 3 GiB")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    bench = args.bench or os.path.join(args.build, "bench", "fileops-bench")
    if shutil.which("gio") is None:
        sys.exit("gio is missing (Debian package libglib2.0-bin)")
    master = make_data(args.work)
    # Throughput at least 0.8 times the peer's is time at most 1.25 times.
    compare("copy one 1 GiB file vs cp", args.runs, args.work, master, "big",
            lambda s: [bench, "copy", s.destination, *s.files],
            lambda s: ["cp", "-t", s.destination, *s.files], copied, 1.25)
    compare("copy 10,000 files of 4 KB vs cp", args.runs, args.work, master, "small",
            lambda s: [bench, "copy", s.destination, *s.files],
            lambda s: ["cp", "-t", s.destination, *s.files], copied, 1.25)
    compare("copy 10,000 files of 4 KB vs cp -p", args.runs, args.work, master, "small",
            lambda s: [bench, "copy", s.destination, *s.files],
            lambda s: ["cp", "-p", "-t", s.destination, *s.files], copied, None)
    compare("move 10,000 files, one file system, vs mv", args.runs, args.work, master, "small",
            lambda s: [bench, "move", s.destination, *s.files],
            lambda s: ["mv", "-t", s.destination, *s.files], moved, None)
    compare("trash 10,000 files vs gio trash", args.runs, args.work, master, "small",
            lambda s: [bench, "trash", *s.files],
            lambda s: ["gio", "trash", *s.files], trashed, 2.0)


if __name__ == "__main__":
    main()
