#!/usr/bin/env python3
"""The browser tests: the game's page in Debian's headless Chromium with a software WebGL 2,
driven over WebDriver, the page served on 127.0.0.1 only.

    python3 tests/web/run.py [--keep DIR] PAGE_FOLDER [TEST_NAME ...]

PAGE_FOLDER is the web preset's page (build/web/page). Ends with "N passed, N failed" and
exits non-zero when a test failed. --keep DIR keeps screenshots and browser logs there."""

import argparse
import os
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import png  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from serve import PageServer  # noqa: E402
from webdriver import Browser, WebDriverError  # noqa: E402

TESTS = []


def test(function):
    TESTS.append(function)
    return function


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Game:
    """The page in one browser, with what the tests read from it."""

    def __init__(self, context, width=540, height=960, scale=1, profile=None):
        self.context = context
        self.browser = Browser(width, height, scale, profile=profile, log=context.log)
        self.console_lines = []

    def open(self):
        self.browser.open(self.context.url + "index.html")
        return self.wait_first_frame()

    def reload(self):
        self.browser.reload()
        return self.wait_first_frame()

    def wait_first_frame(self, timeout=90):
        return self.browser.wait_for("return window.sculpture && window.sculpture.firstFrameMs",
                                     timeout=timeout, what="the first frame")

    def dump(self):
        return self.browser.run("return window.sculpture.dump()")

    def wait_dump(self, predicate, what, timeout=60):
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            last = self.dump()
            if predicate(last):
                return last
            time.sleep(0.1)
        raise Failure(f"timed out waiting for {what}; last dump: {last}")

    def canvas(self):
        """The canvas's place in the viewport (CSS pixels) and its drawing-buffer size."""
        return self.browser.run("""
            var c = document.getElementById('canvas'), r = c.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height,
                    bufferWidth: c.width, bufferHeight: c.height,
                    ratio: window.devicePixelRatio, viewWidth: innerWidth, viewHeight: innerHeight};""")

    def to_viewport(self, point):
        """A point in the game's screen pixels (the canvas's buffer) in viewport CSS pixels."""
        c = self.canvas()
        return (c["left"] + point[0] * c["width"] / c["bufferWidth"],
                c["top"] + point[1] * c["height"] / c["bufferHeight"])

    def screenshot(self, name):
        data = self.browser.screenshot()
        if self.context.keep:
            with open(os.path.join(self.context.keep, name + ".png"), "wb") as f:
                f.write(data)
        return png.decode(data)

    def console(self):
        self.console_lines += self.browser.console()
        return self.console_lines

    def expect_no_console_errors(self):
        errors = [message for level, message in self.console() if level == "SEVERE"]
        check(not errors, "console errors: " + "; ".join(errors))

    def close(self):
        try:
            self.console()
        except Exception:
            pass
        if self.context.keep:
            with open(os.path.join(self.context.keep, "console.txt"), "a") as f:
                for level, message in self.console_lines:
                    f.write(f"{level} {message}\n")
        self.browser.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# --- the tests --------------------------------------------------------------------------------

@test
def loading_indicator_shows_until_the_first_frame(context):
    with Game(context) as game:
        # The game's data held back for a while: the page shows that it is loading meanwhile.
        context.server.delays["sculpture-idle.data"] = 2.0
        try:
            game.browser.open(context.url + "index.html")
            before = game.browser.run("""
                var l = document.getElementById('loading');
                return {shown: getComputedStyle(l).display !== 'none', text: l.textContent,
                        frame: window.sculpture.firstFrameMs};""")
        finally:
            context.server.delays.clear()
        check(before["frame"] is None, "the first frame came before the data did")
        check(before["shown"] and "Loading" in before["text"], f"no loading indicator: {before}")
        game.wait_first_frame()
        hidden = game.browser.run(
            "return getComputedStyle(document.getElementById('loading')).display === 'none';")
        check(hidden, "the loading indicator is still showing after the first frame")
        state = game.dump()
        check(state.get("scene") in ("Loading", "Game"), f"unexpected scene in {state}")
        game.expect_no_console_errors()


@test
def canvas_fills_a_portrait_window_at_the_device_pixel_ratio(context):
    cases = [  # viewport width, height, pixel ratio, expected canvas width, height (CSS pixels)
        (540, 960, 1, 540, 960),
        (400, 800, 2, 400, 800),
        (1280, 720, 1, 405, 720),  # landscape: a full-height portrait column
    ]
    with Game(context) as game:
        game.open()
        for width, height, ratio, want_w, want_h in cases:
            game.browser.cdp("Emulation.setDeviceMetricsOverride",
                             {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True})
            expected = (want_w, want_h, round(want_w * ratio), round(want_h * ratio))
            deadline = time.time() + 10
            while True:
                c = game.canvas()
                got = (round(c["width"]), round(c["height"]), c["bufferWidth"], c["bufferHeight"])
                if got == expected or time.time() > deadline:
                    break
                time.sleep(0.1)
            check(got == expected, f"{width}x{height}@{ratio}: canvas {got}, expected {expected}")
            check(abs(c["left"] + c["width"] / 2 - width / 2) < 1, f"canvas not centred: {c}")
            # The game draws at the buffer's size: its screen follows the canvas.
            game.browser.wait_for("return window.sculpture.dump().frame > 0")
        game.expect_no_console_errors()


# --- running ----------------------------------------------------------------------------------

class Context:
    def __init__(self, server, keep, log):
        self.server, self.url, self.keep, self.log = server, server.url, keep, log


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", help="the page folder (build/web/page)")
    parser.add_argument("names", nargs="*", help="only these tests")
    parser.add_argument("--keep", help="keep screenshots and logs in this folder")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print(f"web tests: no page in {args.page} (build the web preset first)", file=sys.stderr)
        return 2
    chosen = [t for t in TESTS if not args.names or t.__name__ in args.names]
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    log_path = os.path.join(args.keep or tempfile.gettempdir(), f"web-tests-{os.getpid()}.log")
    passed = failed = 0
    with open(log_path, "w") as log, PageServer(args.page, log=log) as server:
        context = Context(server, args.keep, log)
        for t in chosen:
            started = time.time()
            try:
                t(context)
                passed += 1
                print(f"ok    {t.__name__} ({time.time() - started:.1f} s)", flush=True)
            except (Failure, WebDriverError) as e:
                failed += 1
                print(f"FAIL  {t.__name__}: {e}", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL  {t.__name__}:\n{traceback.format_exc()}", flush=True)
    if not args.keep and not failed:
        os.remove(log_path)
    elif failed:
        print(f"(driver and server log: {log_path})")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
