#!/usr/bin/env python3
"""The browser tests: the game's page in Debian's headless Chromium with a software WebGL 2,
driven over WebDriver, the page served on 127.0.0.1 only.

    python3 tests/web/run.py [--keep DIR] PAGE_FOLDER [TEST_NAME ...]

PAGE_FOLDER is the web preset's page (build/web/page). Ends with "N passed, N failed" and
exits non-zero when a test failed. --keep DIR keeps screenshots and browser logs there."""

import argparse
import json
import math
import os
import shutil
import sys
import tempfile
import time
import traceback
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import png  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import page as page_build  # noqa: E402
from serve import PageServer  # noqa: E402
from webdriver import Browser, WebDriverError  # noqa: E402

TESTS = []
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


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

    def __init__(self, context, width=540, height=960, scale=1, profile=None, autoplay=True, url=None,
                 pointer="mouse", extra_args=()):
        self.context = context
        self.url = url or context.url
        self.pointer = pointer
        self.browser = Browser(width, height, scale, profile=profile, log=context.log, autoplay=autoplay,
                               extra_args=extra_args)
        self.console_lines = []

    @classmethod
    def phone(cls, context, **options):
        """The page on a phone: a 412 x 915 screen at 2.625 device pixels per CSS pixel, played
        with touches only."""
        return cls(context, 412, 915, 2.625, pointer="touch", **options)

    def open(self, query=""):
        self.browser.open(self.url + "index.html" + query)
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

    def start_game(self, timeout=90):
        """Opens the page and plays through the loading scene (accepting the consent prompt when
        it shows) until the game scene has drawn; returns the first dump there."""
        self.open()
        return self.reach_game(timeout)

    def reach_game(self, timeout=90):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.browser.run("return 'Game' in window.sculpture.sceneMs"):
                return self.wait_dump(lambda d: d.get("scene") == "Game" and "sculpture" in d,
                                      "the game's state in the dump")
            consent = self.browser.run("return window.sculpture.locate('ConsentContinue')")
            if consent:
                self.click(consent)
            time.sleep(0.2)
        raise Failure(f"the game scene did not come within {timeout} s; last dump: {self.dump()}")

    def click(self, point, kind=None):
        """A press and release at a point of the game's screen (canvas pixels)."""
        x, y = self.to_viewport(point)
        self.browser.click(x, y, kind or self.pointer)

    def locate(self, name):
        point = self.browser.run("return window.sculpture.locate(arguments[0])", name)
        check(point is not None, f"no active interface object named {name}")
        return point

    def camera(self):
        return self.browser.run("return window.sculpture.camera()")

    def saved_files(self):
        """The data folder's files as the browser's storage holds them: path -> text."""
        return self.browser.run_async("""
            var done = arguments[arguments.length - 1];
            // The storage of the page's data folder is a database named after the folder.
            var request = indexedDB.open('/data');
            request.onerror = function () { done({error: String(request.error)}); };
            request.onsuccess = function () {
              var db = request.result, files = {};
              if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(files); return; }
              var cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
              cursor.onsuccess = function () {
                var c = cursor.result;
                if (!c) { db.close(); done(files); return; }
                if (c.value.contents) files[c.key] = new TextDecoder().decode(c.value.contents);
                c.continue();
              };
            };""")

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


def theme_colour(name):
    with open(os.path.join(SOURCE, "content", "UI", "Theme.json")) as f:
        text = json.load(f)[name]
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def distance(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def coins_of(state):
    return state["coins"][state["level"]]


def price(text):
    """The number in a price label such as "$14" or "$1.2K"."""
    digits = "".join(c for c in text if c.isdigit() or c == ".")
    scale = {"K": 1e3, "M": 1e6, "B": 1e9}.get(text.strip()[-1:], 1)
    return float(digits) * scale


@test
def loading_reaches_the_game_scene(context):
    with Game(context) as game:
        state = game.start_game()
        check(state["scene"] == "Game", f"scene {state['scene']}")
        times = game.browser.run("return window.sculpture.sceneMs")
        check(times["Loading"] <= times["Game"], f"scenes out of order: {times}")
        game.expect_no_console_errors()


@test
def the_screen_shows_the_sculpture_and_the_interface(context):
    with Game(context) as game:
        game.start_game()
        time.sleep(1.0)  # the interface's entrance animations
        state = game.dump()
        image = game.screenshot("game")
        # The sculpture: where the camera projects its centre the picture is no longer the
        # backdrop, which the same row shows at the canvas's edge.
        sx, sy = game.to_viewport(state["sculpture"]["screenPoint"])
        left = game.canvas()["left"]
        at_sculpture, backdrop = image.pixel(sx, sy), image.pixel(left + 3, sy)
        check(distance(at_sculpture, backdrop) > 40,
              f"at the sculpture ({sx:.0f}, {sy:.0f}) {at_sculpture} looks like the backdrop {backdrop}")
        # The buttons, in the theme's colours: the first part is affordable, the settings button
        # is the secondary colour.
        checks = [("BuyParts", "accent", True), ("SettingsButton", "secondary", True)]
        for name, colour, _ in checks:
            x, y = game.to_viewport(game.locate(name))
            want = theme_colour(colour)
            # A few points across the button: the tutorial's hand may cover its middle.
            samples = [image.pixel(x + dx, y + dy) for dx in (-30, -15, 0, 15, 30) for dy in (-4, 4)]
            close = [p for p in samples if distance(p, want) < 40]
            check(len(close) >= len(samples) // 2,
                  f"{name} at ({x:.0f}, {y:.0f}) is not {colour} {want}: {samples}")
        game.expect_no_console_errors()


@test
def a_click_on_the_parts_button_spends_the_first_price(context):
    with Game(context) as game:
        before = game.start_game()
        cost = price(before["ui"]["upgrades"]["Parts"]["cost"])
        coins = coins_of(before)
        check(coins >= cost, f"a new player cannot afford the first part: {coins} coins, cost {cost}")
        parts = len(before["sculpture"]["parts"])
        level = before["datas"][before["level"]]["Upgrades"]["Parts"]
        game.click(game.locate("BuyParts"))
        after = game.wait_dump(lambda d: len(d["sculpture"]["parts"]) == parts + 1, "the new part")
        check(after["datas"][after["level"]]["Upgrades"]["Parts"] == level + 1, f"upgrade level: {after['datas']}")
        # Coins come in all the time; the purchase took the price once.
        check(coins_of(after) <= coins - cost + 5, f"{coins} coins less {cost} gave {coins_of(after)}")
        game.expect_no_console_errors()


def saved_coins_of(files):
    """The first map's coins in the saved preferences (0 before any save)."""
    if "/data/prefs.json" not in files:
        return 0
    return int(json.loads(files["/data/prefs.json"]).get("Coins", 0))


def edit_saved_file(game, path, text):
    """Writes a file of the game's saves in the browser's storage, from another page of the same
    site while the game is gone, newer than anything the game wrote on its way out. Returns "ok"
    or what went wrong."""
    game.browser.open(game.url + "sculpture-idle.js")
    done = game.browser.run_async("""
        var path = arguments[0], text = arguments[1], done = arguments[arguments.length - 1];
        var request = indexedDB.open('/data');
        request.onsuccess = function () {
          var db = request.result, store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
          var get = store.get(path);
          get.onsuccess = function () {
            var entry = get.result;
            if (!entry) { done('no saved ' + path); return; }
            entry.contents = new TextEncoder().encode(text);
            entry.timestamp = new Date(Date.now() + 3600 * 1000);
            store.put(entry, path).onsuccess = function () { db.close(); done('ok'); };
          };
        };
        request.onerror = function () { done(String(request.error)); };""", path, text)
    game.console()
    game.console_lines = []  # the helper page's own (a missing icon) are not the game's
    return done


def check_kept(before, after, when):
    """The parts, upgrades and (at least) the coins of one dump in a later one."""
    check(after["sculpture"]["parts"] == before["sculpture"]["parts"],
          f"{when}, parts {before['sculpture']['parts']} came back as {after['sculpture']['parts']}")
    check(after["datas"][0]["Upgrades"] == before["datas"][0]["Upgrades"],
          f"{when}, upgrades {before['datas'][0]} came back as {after['datas'][0]}")
    check(coins_of(after) >= coins_of(before), f"{when}, coins {coins_of(before)} came back as {coins_of(after)}")


def buy_a_part(game):
    before = game.dump()
    parts = len(before["sculpture"]["parts"])
    game.click(game.locate("BuyParts"))
    return game.wait_dump(lambda d: len(d["sculpture"]["parts"]) == parts + 1, "the new part")


@test
def a_reload_and_a_browser_restart_keep_the_coins_and_parts(context):
    profile = tempfile.mkdtemp(prefix="sculpture-profile-")
    try:
        with Game(context, profile=profile) as game:
            game.start_game()
            bought = buy_a_part(game)
            game.reload()
            check_kept(bought, game.reach_game(), "after a reload")
            bought = game.dump()
            # Leaving the page is the app going away: what it saved then is there next time.
            game.browser.open("about:blank")
        with Game(context, profile=profile) as game:
            check_kept(bought, game.start_game(), "after a restart")
            game.expect_no_console_errors()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


@test
def a_hidden_page_pauses_and_saves_and_comes_back(context):
    with Game(context) as game:
        # The screen is kept awake while the game shows; the browser lets go when it is hidden.
        game.browser.before_each_page("""
            if (navigator.wakeLock) {
              var request = navigator.wakeLock.request.bind(navigator.wakeLock);
              window.wakeLockRequests = 0;
              navigator.wakeLock.request = function (type) { window.wakeLockRequests++; return request(type); };
            }""")
        game.start_game()
        game.browser.wait_for("return window.sculpture.wakeLock", timeout=10, what="the screen to be kept awake")
        bought = buy_a_part(game)
        # The purchase saved at once; coins earned since are what the pause must save.
        game.browser.wait_for("return window.sculpture.savesSettled()", what="the purchase's save to settle")
        saved_coins = saved_coins_of(game.saved_files())
        earned = game.wait_dump(lambda d: coins_of(d) > saved_coins + 2, "coins earned after the purchase")
        page = game.browser.new_tab()  # the game's tab goes to the background
        game.browser.close_tab_and_return(page)
        saved = game.browser.wait_for("return window.sculpture.savesSettled()", what="the save to settle")
        check(saved, "saves did not settle")
        files = game.saved_files()
        check("/data/data" in files, f"nothing saved on the way to the background: {sorted(files)}")
        record = json.loads(files["/data/data"].splitlines()[0])
        check(record["SculptureParts"] == bought["sculpture"]["parts"], f"saved record {record}")
        check(saved_coins_of(files) >= coins_of(earned),
              f"{coins_of(earned)} coins when hidden, {saved_coins_of(files)} saved")
        # Back in front, the game goes on, and keeps the screen awake again.
        frame = game.dump()["frame"]
        game.wait_dump(lambda d: d["frame"] > frame + 10, "frames after the return")
        game.browser.wait_for("return window.sculpture.wakeLock && window.wakeLockRequests === 2", timeout=10,
                              what="the screen to be kept awake again")
        game.expect_no_console_errors()


@test
def a_damaged_save_is_kept_aside_and_the_game_starts_afresh(context):
    with Game(context) as game:
        game.start_game()
        buy_a_part(game)
        game.browser.close_tab_and_return(game.browser.new_tab())  # a pause saves
        game.browser.wait_for("return window.sculpture.savesSettled()", what="the save to settle")
        done = edit_saved_file(game, "/data/data", '{"SculptureParts": [1, oops')
        check(done == "ok", f"could not damage the save: {done}")
        state = game.start_game()
        check(state["sculpture"]["parts"] == [], f"a damaged save gave parts {state['sculpture']['parts']}")
        files, deadline = {}, time.time() + 10
        while time.time() < deadline:
            files = game.saved_files()
            if any(path.startswith("/data/data.corrupt") for path in files):
                break
            time.sleep(0.2)
        kept = [path for path in files if path.startswith("/data/data.corrupt")]
        check(kept and "oops" in files[kept[0]], f"the damaged file was not kept: {sorted(files)}")
        warned = [m for level, m in game.console() if "data.corrupt" in m]
        check(warned, "no message names the file kept aside")
        game.expect_no_console_errors()


@test
def a_touch_drag_orbits_the_camera(context):
    with Game(context) as game:
        game.start_game()
        time.sleep(0.5)
        before = game.camera()
        # From the sculpture, which is never interface (a touch that starts on the interface
        # does not orbit), across to the right.
        x, y = game.to_viewport(game.dump()["sculpture"]["screenPoint"])
        width = game.canvas()["width"]
        points = [(x + width * f, y) for f in (0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3)]
        game.browser.drag(points, kind="touch")
        after = game.browser.wait_for(
            "var c = window.sculpture.camera(), b = arguments[0];"
            "return Math.abs(c.euler[1] - b.euler[1]) > 1 ? c : null;".replace("arguments[0]", json.dumps(before)),
            timeout=10, what="the camera to turn")
        turned = abs((after["euler"][1] - before["euler"][1] + 180) % 360 - 180)
        check(turned > 10, f"a drag across {points[-1][0] - points[0][0]:.0f} px turned the camera {turned:.1f} degrees")
        game.expect_no_console_errors()


# --- the page as a phone's app ---------------------------------------------------------------

def loading_background():
    with open(os.path.join(SOURCE, "content", "OrvikSDK", "LoadingScreen.json")) as f:
        return json.load(f)["background"].upper()


def offline_copy(game):
    """Whether a service worker answers for the page, and the caches it keeps."""
    return game.browser.run_async("""
        var done = arguments[arguments.length - 1];
        caches.keys().then(function (keys) {
          done({controlled: !!navigator.serviceWorker.controller, caches: keys.sort()});
        }, function (e) { done({error: String(e)}); });""")


def wait_for_offline_copy(game, version, only=False, timeout=60):
    """Until the page is answered by a worker holding this build's cache (and no other with
    `only`)."""
    want = "sculpture-idle-" + version
    deadline, state = time.time() + timeout, None
    while time.time() < deadline:
        state = offline_copy(game)
        if state.get("controlled") and (state.get("caches") == [want] if only else want in state.get("caches", [])):
            return state
        time.sleep(0.2)
    raise Failure(f"no offline copy of build {version} within {timeout} s: {state}")


@test
def the_page_installs_as_an_app(context):
    with Game.phone(context) as game:
        before = context.server.requests()
        game.open()
        wait_for_offline_copy(game, game.browser.run("return window.sculpture.build.version"), only=True)
        # The offline copy is made from what the page fetched (and nothing of it is left beside
        # the copy): a first visit downloads the game once.
        after = context.server.requests()
        fetched = {name: after.get(name, 0) - before.get(name, 0) for name in page_build.GAME_FILES}
        check(all(n == 1 for n in fetched.values()), f"a first visit fetched {fetched}")
        errors = game.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        check(errors == [], f"Chromium would not install the page: {errors}")
        reply = game.browser.cdp("Page.getAppManifest")
        check(not reply["errors"], f"the manifest has errors: {reply['errors']}")
        manifest = json.loads(reply["data"])
        background = loading_background()
        expected = {"display": "standalone", "orientation": "portrait",
                    "background_color": background, "theme_color": background}
        for key, value in expected.items():
            check(manifest.get(key) == value, f"manifest {key}: {manifest.get(key)!r}, expected {value!r}")
        check(manifest.get("name") and 0 < len(manifest.get("short_name", "")) <= 12,
              f"name {manifest.get('name')!r}, short name {manifest.get('short_name')!r}")
        with urllib.request.urlopen(context.url + "manifest.webmanifest") as reply:
            kind = reply.headers.get("Content-Type")
        check(kind == "application/manifest+json", f"the manifest is served as {kind}")
        offered = set()
        for icon in manifest["icons"]:
            with urllib.request.urlopen(context.url + icon["src"]) as reply:
                kind, image = reply.headers.get("Content-Type"), png.decode(reply.read())
            check(kind == "image/png", f"{icon['src']} is served as {kind}")
            check(f"{image.width}x{image.height}" == icon["sizes"], f"{icon['src']} is {image.width}x{image.height}")
            # A maskable icon is cut to the launcher's shape: it must fill its square to the
            # corners. The others are shown whole, with rounded corners.
            corner = image.rows[0][3] if image.channels == 4 else 255
            check((corner == 255) == (icon["purpose"] == "maskable"), f"{icon['src']}: corner alpha {corner}")
            # Something is drawn on the background down the middle.
            ground = image.pixel(image.width // 2, 2 if corner == 255 else image.height // 12)
            drawn = max(distance(image.pixel(image.width // 2, y), ground) for y in range(0, image.height, 4))
            check(drawn > 100, f"{icon['src']} shows nothing but its background")
            offered.add((icon["sizes"], icon["purpose"]))
        wanted = {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")}
        check(wanted <= offered, f"icons offered: {sorted(offered)}")
        game.expect_no_console_errors()


@test
def a_reload_offline_starts_the_game_and_keeps_its_save(context):
    # Its own address: the server stops halfway.
    server = PageServer(context.page, log=context.log)
    try:
        with Game.phone(context, url=server.url) as game:
            game.start_game()
            version = game.browser.run("return window.sculpture.build.version")
            wait_for_offline_copy(game, version)
            server.close()
            server = None
            game.reload()
            game.reach_game()
            check(game.browser.run("return window.sculpture.build") == {"version": version, "checked": True},
                  "offline, the page did not run its build whole")
            bought = buy_a_part(game)
            game.reload()
            check_kept(bought, game.reach_game(), "offline")
            game.expect_no_console_errors()
    finally:
        if server:
            server.close()


def another_build(page, folder):
    """A copy of the page that is another build in every file the game loads: its script, its
    program (with a section of its own) and its data (with a JSON file laid out otherwise)."""
    shutil.copytree(page, folder)
    with open(os.path.join(folder, "sculpture-idle.js"), "a") as f:
        f.write("\n;window.otherBuild = true;\n")
    with open(os.path.join(folder, "sculpture-idle.wasm"), "ab") as f:
        name, body = b"build", b"B"
        payload = bytes([len(name)]) + name + body
        f.write(b"\x00" + bytes([len(payload)]) + payload)
    path = os.path.join(folder, "sculpture-idle.data")
    with open(path, "rb") as f:
        data = f.read()
    check(b'{\n  "' in data, "no JSON file found in the page's data to tell the builds apart")
    with open(path, "wb") as f:
        f.write(data.replace(b'{\n  "', b'{\n\t "', 1))
    return page_build.build(folder, os.path.join(SOURCE, "content"))


@test
def a_new_build_replaces_the_old_one_whole(context):
    scratch = tempfile.mkdtemp(prefix="sculpture-build-b-")
    try:
        folder_b = os.path.join(scratch, "page")
        version_b = another_build(context.page, folder_b)
        with PageServer(context.page, log=context.log) as server, Game.phone(context, url=server.url) as game:
            game.open()
            version_a = game.browser.run("return window.sculpture.build.version")
            check(version_a != version_b, "the second build has the first one's version")
            wait_for_offline_copy(game, version_a, only=True)

            def running():
                return game.browser.run("var b = window.sculpture.build;"
                                        "return {version: b.version, checked: b.checked, b: !!window.otherBuild};")

            # The new build on the server: the next start still runs the old one, whole, from
            # its copy, while the new one is fetched beside it.
            server.folder = folder_b
            game.reload()
            check(running() == {"version": version_a, "checked": True, "b": False},
                  f"with the new build on the server the page ran {running()}, not build {version_a}")
            wait_for_offline_copy(game, version_b, only=True)
            # The start after runs the new build whole, from the new copy only.
            game.reload()
            check(running() == {"version": version_b, "checked": True, "b": True},
                  f"the page ran {running()}, not the whole of build {version_b}")
            state = game.reach_game()
            check(state["scene"] == "Game", f"the new build did not play: {state}")
            game.expect_no_console_errors()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


@test
def files_of_two_builds_never_run_together(context):
    # The page of one build with the program of another: a server caught halfway through an
    # update. The page reloads once for the new build, then says what is wrong and runs nothing.
    scratch = tempfile.mkdtemp(prefix="sculpture-mixed-")
    try:
        folder = os.path.join(scratch, "page")
        shutil.copytree(context.page, folder)
        with open(os.path.join(folder, "sculpture-idle.wasm"), "ab") as f:
            f.write(b"\x00\x07\x05buildB")  # a custom section: still a valid program
        with PageServer(folder, log=context.log) as server, Game.phone(context, url=server.url) as game:
            game.browser.open(server.url + "index.html")
            shown = game.browser.wait_for(
                "var t = document.getElementById('status').textContent;"
                "return t.indexOf('do not belong together') >= 0 ? t : null;", timeout=30,
                what="the page to say its files are of two builds")
            check("sculpture-idle.wasm" in shown, f"the page says {shown!r}")
            check(server.requests().get("index.html") == 2, f"the page was loaded {server.requests()} times")
            started = game.browser.run("return !!Module.gameRunning || !!window.sculpture.firstFrameMs")
            check(not started, "the game ran on files of two builds")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


STOLEN_GESTURES = """
    window.stolen = {cancelled: 0};
    // The browser cancels a page's touch when it takes the gesture for itself (a scroll, a
    // zoom, a pull to refresh).
    document.addEventListener('pointercancel', function () { window.stolen.cancelled++; }, true);"""


def gestures_taken(game):
    return game.browser.run("""
        function menu(target) {
          var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
          target.dispatchEvent(e);
          return e.defaultPrevented;
        }
        return {cancelled: window.stolen.cancelled, scrolled: [scrollX, scrollY],
                zoom: visualViewport.scale, selection: String(getSelection()),
                menuPrevented: [menu(document.getElementById('canvas')), menu(document.body)]};""")


@test
def touches_on_a_phone_play_the_game_and_nothing_else(context):
    with Game.phone(context) as game:
        game.open()
        # A notch at the top and the home indicator at the bottom.
        top, bottom = 48, 34
        game.browser.cdp("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": top, "bottom": bottom}})
        game.browser.run(STOLEN_GESTURES)
        state = game.reach_game()

        # The game's window stands inside the safe area, drawn at the device's pixels.
        c = game.canvas()
        check((c["top"], c["top"] + c["height"]) == (top, c["viewHeight"] - bottom) and c["width"] == c["viewWidth"],
              f"the canvas is not the safe area: {c}")
        check(abs(c["bufferWidth"] - c["width"] * c["ratio"]) <= 1, f"the canvas does not draw at the device's pixels: {c}")
        game.wait_dump(lambda d: d.get("frame", 0) > state["frame"] + 2, "frames at the safe area's size")
        for name in ("BuyParts", "BuyMerge", "SettingsButton"):
            x, y = game.to_viewport(game.locate(name))
            check(top < y < c["viewHeight"] - bottom and 0 < x < c["viewWidth"], f"{name} at ({x:.0f}, {y:.0f})")

        # A tap on an upgrade buys it.
        buy_a_part(game)
        # A tap on the sculpture speeds it up (for half a second: every frame is looked at).
        game.browser.run("""
            window.fastest = 1;
            (function look() {
              var d = window.sculpture.dump();
              if (d.sculpture) window.fastest = Math.max(window.fastest, d.sculpture.acceleration);
              requestAnimationFrame(look);
            })();""")
        game.click(game.dump()["sculpture"]["screenPoint"])
        game.browser.wait_for("return window.fastest > 1", timeout=10, what="the sculpture to speed up")

        # A drag from the sculpture orbits the camera, a pinch over it zooms.
        x, y = game.to_viewport(game.dump()["sculpture"]["screenPoint"])
        before = game.camera()
        game.browser.drag([(x + c["width"] * f, y) for f in (0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3)], kind="touch")
        turned = game.browser.wait_for(
            "var c = window.sculpture.camera(), b = %s;"
            "return Math.abs(c.euler[1] - b.euler[1]) > 10 ? c : null;" % json.dumps(before),
            timeout=10, what="the camera to orbit")
        game.browser.touches([[(x - 20 - 12 * i, y), (x + 20 + 12 * i, y)] for i in range(10)])
        game.browser.wait_for(
            "var c = window.sculpture.camera(), b = %s;"
            "return Math.hypot(c.position[0] - b.position[0], c.position[1] - b.position[1],"
            "                  c.position[2] - b.position[2]) > 0.1;" % json.dumps(turned),
            timeout=10, what="the pinch to zoom")

        # Gestures outside the game's window, in the notch's strip: the page takes them all.
        game.browser.drag([(200, 8), (200, 60), (200, 140), (200, 260)], kind="touch")
        game.browser.touches([[(150 - 10 * i, 10 + 20 * i), (260 + 10 * i, 10 + 20 * i)] for i in range(8)])
        taken = gestures_taken(game)
        check(taken == {"cancelled": 0, "scrolled": [0, 0], "zoom": 1, "selection": "", "menuPrevented": [True, True]},
              f"the browser took a gesture: {taken}")
        game.expect_no_console_errors()


@test
def sound_starts_at_the_first_touch(context):
    with Game.phone(context, autoplay=False) as game:
        game.start_game()  # a first visit: the consent prompt's tap
        # A visit without a touch yet: the browser keeps sound off until the first one.
        game.reload()
        game.reach_game()
        state = game.browser.run("var c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : null;")
        check(state == "suspended", f"before any touch the sound is {state}")
        # What the game plays from then on, as the loudness of each buffer.
        game.browser.run("""
            window.heard = [];
            var node = Module.SDL2.audio.scriptProcessorNode, mix = node.onaudioprocess;
            node.onaudioprocess = function (e) {
              mix(e);
              var samples = e.outputBuffer.getChannelData(0), loudest = 0;
              for (var i = 0; i < samples.length; i++) loudest = Math.max(loudest, Math.abs(samples[i]));
              if (loudest > 0.01) window.heard.push(e.playbackTime);
            };""")
        # The first touch buys a part, whose sound comes at once: it must be heard, not lost
        # to the sound starting.
        buy_a_part(game)
        heard = game.browser.wait_for("return window.heard.length ? window.heard : null", timeout=10,
                                      what="the purchase to be heard")
        check(heard[0] < 0.4, f"the first sound came {heard[0]:.2f} s after the sound started")
        game.expect_no_console_errors()


VIBRATIONS = """
    window.vibrations = [];
    if (navigator.vibrate) {
      var vibrate = navigator.vibrate.bind(navigator);
      navigator.vibrate = function (pattern) { window.vibrations.push(pattern); return vibrate(pattern); };
    }"""


@test
def vibration_follows_the_setting(context):
    with Game.phone(context) as game:
        game.browser.before_each_page(VIBRATIONS)
        game.start_game()

        def felt(action):
            before = game.browser.run("return window.vibrations.length")
            action()
            return game.browser.run("return window.vibrations.slice(arguments[0])", before)

        short = felt(lambda: buy_a_part(game))
        check(len(short) == 1 and 0 < short[0] <= 30, f"a purchase vibrated {short}")
        # Rich enough to merge: a saved game with a million coins.
        game.browser.close_tab_and_return(game.browser.new_tab())  # a pause saves
        game.browser.wait_for("return window.sculpture.savesSettled()", what="the save to settle")
        prefs = json.loads(game.saved_files()["/data/prefs.json"])
        prefs["Coins"] = "1000000"
        check(edit_saved_file(game, "/data/prefs.json", json.dumps(prefs)) == "ok", "could not give the save coins")
        state = game.start_game()
        for _ in range(4):
            if state["sculpture"]["canMerge"]:
                break
            state = buy_a_part(game)
        check(state["sculpture"]["canMerge"], f"nothing to merge: {state['sculpture']}")

        def merge():
            game.click(game.locate("BuyMerge"))
            game.wait_dump(lambda d: len(d["sculpture"]["parts"]) < len(state["sculpture"]["parts"])
                           and not d["sculpture"]["merging"], "the merge to end")

        merged = felt(merge)
        check(len(merged) == 2 and merged[1] > merged[0] == short[0],
              f"a merge vibrated {merged}: a purchase's pulse, then a longer one as the parts meet")
        # Vibration off in the settings: nothing more.
        game.click(game.locate("SettingsButton"))
        game.click(game.browser.wait_for("return window.sculpture.locate('VibroButton')", timeout=10,
                                         what="the settings panel"))
        game.click(game.locate("SettingsButton"))
        off = felt(lambda: (buy_a_part(game), game.click(game.dump()["sculpture"]["screenPoint"]), time.sleep(0.5)))
        check(off == [], f"with vibration off the game vibrated {off}")
        game.expect_no_console_errors()


@test
def a_second_tab_waits_while_the_game_is_open_in_another(context):
    with Game.phone(context) as game:
        game.start_game()
        bought = buy_a_part(game)
        first = game.browser.new_tab()
        game.browser.open(context.url + "index.html")
        game.browser.wait_for("return window.sculpture && window.sculpture.openElsewhere", timeout=20,
                              what="the second tab to say the game is open elsewhere")
        shown = game.browser.run("return document.getElementById('status').textContent")
        check("open in another tab" in shown, f"the second tab says {shown!r}")
        # It writes nothing: it has not even started the game.
        time.sleep(1.0)
        started = game.browser.run("return !!Module.gameRunning || !!document.querySelector('script[src*=\"sculpture-idle.js\"]')")
        check(not started, "the second tab started the game while the first had it")
        # The first one closed, the second goes on with what it saved.
        second = game.browser.switch_to(first)
        game.browser.close_tab_and_return(second)
        game.wait_first_frame()
        state = game.reach_game()
        check(state["sculpture"]["parts"] == bought["sculpture"]["parts"],
              f"the second tab started with parts {state['sculpture']['parts']}, not {bought['sculpture']['parts']}")
        game.expect_no_console_errors()


# --- running ----------------------------------------------------------------------------------

class Context:
    def __init__(self, server, keep, log):
        self.server, self.url, self.keep, self.log = server, server.url, keep, log
        self.page = server.folder


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", help="the page folder (build/web/page)")
    parser.add_argument("names", nargs="*", help="only these tests")
    parser.add_argument("--keep", help="keep screenshots and logs in this folder")
    args = parser.parse_intermixed_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print(f"web tests: no page in {args.page} (build the web preset first)", file=sys.stderr)
        return 2
    unknown = [n for n in args.names if n not in {t.__name__ for t in TESTS}]
    if unknown:
        print(f"web tests: no test named {', '.join(unknown)}", file=sys.stderr)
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
