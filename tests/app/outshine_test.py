#!/usr/bin/python3
"""scripts/screenshots --outshine: the content copy it films with, and the figure it takes of a
picture against the same moment without parts.

    outshine_test.py SOURCE_DIR
"""
import importlib.machinery
import importlib.util
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def screenshots():
    loader = importlib.machinery.SourceFileLoader("screenshots", os.path.join(ROOT, "scripts", "screenshots"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("screenshots", loader))
    loader.exec_module(module)
    return module


def read(folder, relative):
    with open(os.path.join(folder, relative + ".json"), encoding="utf-8") as f:
        return json.load(f)


def write(folder, relative, fields):
    os.makedirs(os.path.dirname(os.path.join(folder, relative)), exist_ok=True)
    with open(os.path.join(folder, relative + ".json"), "w", encoding="utf-8") as f:
        json.dump(fields, f)


class MeasureContentTest(unittest.TestCase):
    def test_every_count_of_parts_is_filmed_from_the_camera_for_four_and_no_label_shows(self):
        s = screenshots()
        with tempfile.TemporaryDirectory() as work:
            s.CONTENT = os.path.join(work, "content")
            authored = {"Sculptures/Rings_0": {"_cameraZoomOnParts": [5, 5, 5, 5.5, 6, 6.5, 7, 7.5, 8]},
                        "Sculptures/Medusa_0": {"_cameraZoomOnParts": [9, 9, 9, 9, 10, 10, 10, 10, 10]},
                        "UI/GameInterface": {"incomeLabel": {"color": "#FFE066", "chip": "#1A1530B4"}}}
            for name, fields in authored.items():
                write(s.CONTENT, name, fields)
            # Two sculptures in one copy: the second one is changed in the copy the first made.
            for name in ("Sculptures/Rings_0", "Sculptures/Medusa_0"):
                folder = s.measure_content(os.path.join(work, "run"), name, 4)
            self.assertEqual(read(folder, "Sculptures/Rings_0")["_cameraZoomOnParts"], [6] * 9)
            self.assertEqual(read(folder, "Sculptures/Medusa_0")["_cameraZoomOnParts"], [10] * 9)
            label = read(folder, "UI/GameInterface")["incomeLabel"]
            for field in ("color", "chip"):
                self.assertTrue(label[field].endswith("00"), f"{field}: {label[field]}")
            for name, fields in authored.items():
                self.assertEqual(read(s.CONTENT, name), fields, f"the authored {name} was changed")


class Picture:
    def __init__(self, pixels, channels):
        self.channels = channels
        self.rows = [bytearray(v for p in row for v in (p + (255,) * (channels - 3))) for row in pixels]


class ShineTest(unittest.TestCase):
    def test_changed_pixels_inside_the_box_count_with_their_brightness(self):
        s = screenshots()
        ground = (10, 20, 30)
        empty = [[ground] * 3, [ground] * 3]
        filmed = [[(255, 255, 255), (10 + s.OUTSHINE_CHANGED, 20, 30), (0, 255, 0)],
                  # below the box
                  [(255, 255, 255), ground, ground]]
        for channels in (3, 4):
            total, area = s.shine(Picture(filmed, channels), Picture(empty, channels), (0, 0, 3, 1))
            self.assertEqual(area, 2, channels)
            self.assertAlmostEqual(total, 1.0 + 0.7152, places=6, msg=channels)


if __name__ == "__main__":
    unittest.main()
