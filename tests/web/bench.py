#!/usr/bin/env python3
"""Figures of the browser build, beside the native game's:

    python3 tests/web/bench.py [--runs N] [--frames N] [--throttle N] [--native EXECUTABLE] PAGE_FOLDER

- transfer size: every file a first visit loads (the page, the game, the app's manifest and
  icons, the service worker), raw and gzipped (level 9, as a server would send it); the goal is
  at most 3 MB gzipped in all;
- on a phone, as Chromium emulates one (412 x 915 CSS pixels at 2.625 device pixels each,
  touch, the page's processor slowed `--throttle` times, 4 unless told): the time from the
  page's start to its first frame, and to the first frame of each scene (the consent prompt of
  a first visit accepted as soon as it shows), each run in a fresh browser profile;
- the frame at that size, in the game scene against the same page's clear-only window
  (`?clear-only`): the time between frames (the display's 60 Hz at best) and the processor
  time of all the browser's processes per frame, the figure to set beside the native one. Headless Chromium draws with SwiftShader, a
  CPU renderer: figures to track, not a phone's speed;
- beside it, the native cold start: from starting the executable (on screen, under a virtual X
  server when there is no display) to its first presented frame.

The machine's load is printed with the figures: other work on it slows them."""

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

PAGE_FILES = ["index.html", "sculpture-idle.js", "sculpture-idle.wasm", "sculpture-idle.data",
              "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon.ico", "sw.js"]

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


def phone(context, throttle, extra_args=()):
    game = Game.phone(context, extra_args=extra_args)
    if throttle > 1:
        game.browser.cdp("Emulation.setCPUThrottlingRate", {"rate": throttle})
    return game


def web_start(page, runs, throttle):
    first, scenes = [], {}
    with open(os.devnull, "w") as log, PageServer(page) as server:
        context = Context(server, None, log)
        for _ in range(runs):
            with phone(context, throttle) as game:
                # Through the loading scene as a player would, accepting the consent prompt.
                game.start_game(timeout=180)
                first.append(game.browser.run("return window.sculpture.firstFrameMs"))
                for name, ms in game.browser.run("return window.sculpture.sceneMs").items():
                    scenes.setdefault(name, []).append(ms)
    print(f"page start on a phone ({throttle}x slower processor), headless Chromium (SwiftShader)")
    print(f"  {'first frame':24} {summary(first)}")
    for name, values in scenes.items():
        print(f"  {'scene ' + name:24} {summary(values)}")


FRAME_TIMES = """
    var count = arguments[0], done = arguments[arguments.length - 1], times = [];
    requestAnimationFrame(function step(now) {
      times.push(now);
      if (times.length <= count) requestAnimationFrame(step);
      else done(times.slice(1).map(function (t, i) { return t - times[i]; }));
    });"""


def frames_of(game, frames):
    """The intervals of `frames` frames (ms) and the browser's processor time per frame (ms)."""
    cpu = game.browser.cpu_seconds()
    start = time.perf_counter()
    intervals = game.browser.run_async(FRAME_TIMES, frames, timeout=600)
    wall = time.perf_counter() - start
    used = game.browser.cpu_seconds()
    per_frame = None if cpu is None or used is None else (used - cpu) * 1000 / len(intervals)
    return intervals, per_frame, wall


def web_frames(page, frames, throttle):
    figures = {}
    with open(os.devnull, "w") as log, PageServer(page) as server:
        context = Context(server, None, log)
        for mode, query in (("game", ""), ("clear-only", "?clear-only")):
            with phone(context, throttle) as game:
                if query:
                    game.open(query)
                else:
                    game.start_game(timeout=180)
                time.sleep(2.0)  # past the scene's entrance
                size = game.canvas()
                figures[mode] = frames_of(game, frames)
    width, height = size["bufferWidth"], size["bufferHeight"]
    print(f"frame at {width}x{height} pixels, {throttle}x slower processor, display at 60 Hz "
          f"({frames} frames)")
    for mode, (intervals, cpu, _) in figures.items():
        ordered = sorted(intervals)
        p90 = ordered[int(len(ordered) * 0.9)]
        cpu_text = f"   browser processor {cpu:6.1f} ms/frame" if cpu is not None else ""
        print(f"  {mode:12} median {statistics.median(intervals):6.1f} ms   (p90 {p90:.1f}){cpu_text}")
    game_ms, clear_ms = (statistics.median(figures[m][0]) for m in ("game", "clear-only"))
    print(f"  game / clear-only: {game_ms / clear_ms:.2f}x between frames", end="")
    if figures["game"][1] is not None and figures["clear-only"][1]:
        print(f", {figures['game'][1] / figures['clear-only'][1]:.2f}x processor per frame")
    else:
        print()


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
    parser.add_argument("--frames", type=int, default=300, help="frames timed in each window (default 300)")
    parser.add_argument("--throttle", type=float, default=4, help="how many times slower the page's processor runs (default 4)")
    parser.add_argument("--native", default="build/default/app/sculpture-idle",
                        help="the native executable (default build/default/app/sculpture-idle)")
    args = parser.parse_args()
    if args.runs < 1 or args.frames < 10 or args.throttle < 1:
        parser.error("--runs must be at least 1, --frames at least 10, --throttle at least 1")
    load = os.getloadavg()
    print(f"machine: {os.cpu_count()} processors, load {load[0]:.1f} {load[1]:.1f} {load[2]:.1f} (1, 5, 15 min)")
    transfer(args.page)
    web_start(args.page, args.runs, args.throttle)
    web_frames(args.page, args.frames, args.throttle)
    if os.path.exists(args.native):
        native_start(args.native, args.runs)
    else:
        print(f"native cold start: no {args.native} (build the default preset); skipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
