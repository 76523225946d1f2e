#!/usr/bin/env python3
"""Finishes the page folder once the game is linked into it: the app's icons and manifest, the
page itself and its service worker, both carrying the build's version and the digest of
every file, so that a page never runs a script, program and data file of different builds.

    python3 web/page.py PAGE_FOLDER CONTENT_FOLDER

The version is a digest of everything the page serves: a change anywhere is a new version,
which the service worker installs as a whole beside the old one before it takes over."""

import base64
import hashlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import icons  # noqa: E402

# What the game's page loads itself, each checked against its digest.
GAME_FILES = ["sculpture-idle.js", "sculpture-idle.wasm", "sculpture-idle.data"]
MANIFEST = "manifest.webmanifest"
WORKER = "sw.js"


class PageError(Exception):
    pass


def digest(data):
    """A digest as a page's integrity check writes it."""
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise PageError(f"{path}: cannot be read ({e.strerror})") from None
    except ValueError as e:
        raise PageError(f"{path}: not valid JSON ({e})") from None


def field(document, path, name):
    if not isinstance(document, dict) or name not in document:
        raise PageError(f"{path}: the field {name} is missing")
    return document[name]


def colours_of(content):
    """The page's colours, from the game's content: the loading screen's (the first thing the
    game shows, so the browser's splash, the page and the game meet without a flash) and the
    ring sculpture's, for the icons."""
    loading_path = os.path.join(content, "OrvikSDK", "LoadingScreen.json")
    rings_path = os.path.join(content, "Sculptures", "Rings_0.json")
    loading, rings = read_json(loading_path), read_json(rings_path)

    def colour(document, path, name, index=None):
        value = field(document, path, name)
        where = f"{path}: {name}"
        if index is not None:
            if not isinstance(value, list) or len(value) <= index:
                raise PageError(f"{where} needs at least {index + 1} colours")
            value, where = value[index], f"{where}[{index}]"
        try:
            return icons.parse_colour(value, where)
        except ValueError as e:
            raise PageError(str(e)) from None

    top = colour(loading, loading_path, "background")
    return {
        "background": "#" + "".join(f"{round(c * 255):02X}" for c in top),
        "icons": {
            "top": top,
            "bottom": colour(loading, loading_path, "backgroundLower"),
            "core": colour(rings, rings_path, "_baseColorLevels", 0),
            # Highest ring first: the levels a new player meets climb towards the core.
            "rings": [colour(rings, rings_path, "_partColorLevels", i) for i in (2, 1, 0)],
        },
    }


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise PageError(f"{path}: cannot be read ({e.strerror}); is the game linked?") from None


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def fill(template, path, values):
    for key, value in values.items():
        marker = "@" + key + "@"
        if marker not in template:
            raise PageError(f"{path}: the template has no {marker}")
        template = template.replace(marker, value)
    return template


def draw_icons(page, colours):
    """Draws the icons unless the same drawing of the same colours is already there."""
    key = hashlib.sha256(read(os.path.join(HERE, "icons.py")) +
                         json.dumps(colours["icons"], sort_keys=True).encode()).hexdigest()
    stamp = os.path.join(page, "icons.stamp")
    names = [name for name, _, _ in icons.ICONS] + [icons.FAVICON[0]]
    try:
        with open(stamp) as f:
            fresh = f.read() == key and all(os.path.exists(os.path.join(page, n)) for n in names)
    except OSError:
        fresh = False
    if not fresh:
        icons.write_icons(page, colours["icons"])
        write_if_changed(stamp, key)
    return names


def build(page, content):
    colours = colours_of(content)
    icon_names = draw_icons(page, colours)

    manifest = read_json(os.path.join(HERE, "manifest.json"))
    manifest["background_color"] = colours["background"]
    manifest["theme_color"] = colours["background"]
    manifest["icons"] = [{"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                          "purpose": "maskable" if maskable else "any"}
                         for name, size, maskable in icons.ICONS]
    write_if_changed(os.path.join(page, MANIFEST), json.dumps(manifest, indent=2) + "\n")

    served = {}
    for name in GAME_FILES + [MANIFEST] + icon_names:
        data = read(os.path.join(page, name))
        served[name] = {"digest": digest(data), "size": len(data)}

    index_template_path = os.path.join(HERE, "index.html")
    worker_template_path = os.path.join(HERE, WORKER)
    index_template = read(index_template_path).decode()
    worker_template = read(worker_template_path).decode()
    everything = hashlib.sha256()
    for name in sorted(served):
        everything.update(f"{name} {served[name]['digest']}\n".encode())
    everything.update(index_template.encode())
    everything.update(worker_template.encode())
    everything.update(colours["background"].encode())
    version = everything.hexdigest()[:16]

    game = {"version": version, "files": {name: served[name] for name in GAME_FILES}}
    index = fill(index_template, index_template_path, {
        "BUILD": json.dumps(game, sort_keys=True),
        "BACKGROUND": colours["background"],
    })
    write_if_changed(os.path.join(page, "index.html"), index)
    served["index.html"] = {"digest": digest(index.encode()), "size": len(index.encode())}

    worker = fill(worker_template, worker_template_path, {
        "VERSION": json.dumps(version),
        "FILES": json.dumps({name: served[name]["digest"] for name in sorted(served)}, indent=2),
    })
    write_if_changed(os.path.join(page, WORKER), worker)
    return version


def main():
    if len(sys.argv) != 3:
        print("usage: python3 web/page.py PAGE_FOLDER CONTENT_FOLDER", file=sys.stderr)
        return 2
    try:
        version = build(sys.argv[1], sys.argv[2])
    except PageError as e:
        print(f"page: {e}", file=sys.stderr)
        return 1
    print(f"page: version {version} in {sys.argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
