#!/usr/bin/env python3
"""Figures of the browser build, beside the native game's:

    python3 tests/web/bench.py [--runs N] [--native EXECUTABLE] PAGE_FOLDER

- transfer size: every file the page loads, raw and gzipped (level 9, as a server would send
  it); the goal is at most 3 MB gzipped in all;
- time from the page's start to its first frame, and to the first frame of each scene (the
  consent prompt of a first visit accepted as soon as it shows), in headless Chromium with
  SwiftShader (a CPU renderer: a figure to track, not a speed claim), each run in a fresh
  browser profile;
- beside it, the native cold start: from starting the executable (on screen, under a virtual X
  server when there is no display) to its first presented frame."""

import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))

from run import Context, Game  # noqa: E402
from serve import PageServer  # noqa: E402

PAGE_FILES = ["index.html", "sculpture-idle.js", "sculpture-idle.wasm", "sculpture-idle.data"]
GOAL_BYTES = 3 * 1000 * 1000


def summary(values):
    return f"median {statistics.median(values):7.0f} ms   (min {min(values):.0f}, max {max(values):.0f}, {len(values)} runs)"


def transfer(page):
    print("transfer size (bytes)         raw        gzip -9")
    total_raw = total_gzip = 0
    for name in PAGE_FILES:
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gzip += packed
        print(f"  {name:24} {len(data):11,} {packed:12,}")
    verdict = "met" if total_gzip <= GOAL_BYTES else "MISSED"
    print(f"  {'total':24} {total_raw:11,} {total_gzip:12,}   goal <= {GOAL_BYTES:,} gzipped: {verdict}")


def web_start(page, runs):
    first, scenes = [], {}
    with open(os.devnull, "w") as log, PageServer(page) as server:
        context = Context(server, None, log)
        for _ in range(runs):
            with Game(context) as game:
                # Through the loading scene as a player would, accepting the consent prompt.
                game.start_game(timeout=120)
                first.append(game.browser.run("return window.sculpture.firstFrameMs"))
                for name, ms in game.browser.run("return window.sculpture.sceneMs").items():
                    scenes.setdefault(name, []).append(ms)
    print("page start to first frame, headless Chromium (SwiftShader)")
    print(f"  {'first frame':24} {summary(first)}")
    for name, values in scenes.items():
        print(f"  {'scene ' + name:24} {summary(values)}")


def native_start(executable, runs):
    command = [executable, "--data-dir", "", "--script", ""]
    prefix = [] if os.environ.get("DISPLAY") else ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
    if prefix and not shutil.which("xvfb-run"):
        print("native cold start: no display and no xvfb-run; skipped")
        return
    # The virtual X server's own start is not the game's: time from inside it.
    timer = ("import subprocess, sys, time\n"
             "start = time.perf_counter()\n"
             "p = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)\n"
             "p.stdout.readline()\n"
             "print((time.perf_counter() - start) * 1000)\n"
             "p.stdout.read(); sys.exit(p.wait())\n")
    values = []
    with tempfile.TemporaryDirectory() as scratch:
        script = os.path.join(scratch, "first-frame.txt")
        with open(script, "w") as f:
            f.write("frames 1\ndump\nquit\n")
        for i in range(runs):
            command[2] = os.path.join(scratch, f"data{i}")
            command[4] = script
            out = subprocess.run(prefix + [sys.executable, "-c", timer] + command,
                                 capture_output=True, text=True, timeout=120)
            if out.returncode != 0:
                print(f"native cold start: the game failed ({out.stderr.strip()[-300:]})")
                return
            values.append(float(out.stdout.strip().splitlines()[-1]))
    print("native cold start to the first presented frame (on screen, Mesa)")
    print(f"  {'first frame':24} {summary(values)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", help="the page folder (build/web/page)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--native", default="build/default/app/sculpture-idle",
                        help="the native executable (default build/default/app/sculpture-idle)")
    args = parser.parse_args()
    transfer(args.page)
    web_start(args.page, args.runs)
    if os.path.exists(args.native):
        native_start(args.native, args.runs)
    else:
        print(f"native cold start: no {args.native} (build the default preset); skipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
