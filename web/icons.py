"""The app's icons, drawn from the game's own colours: a stack of rings around the ring
sculpture's core over the loading screen's gradient, as the first map shows it.

Every shape is drawn with its edge smoothed over one pixel (from its distance to the pixel),
so the icons need no supersampling and come out the same at every size. Only the standard
library is used, so that the web build needs nothing more than Python."""

import math
import struct
import zlib


def parse_colour(text, where):
    """'#RRGGBB' (or '#RRGGBBAA', whose alpha is dropped) as floats 0..1."""
    if not isinstance(text, str) or not text.startswith("#") or len(text) not in (7, 9):
        raise ValueError(f"{where}: a colour must be written #RRGGBB, not {text!r}")
    try:
        return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    except ValueError:
        raise ValueError(f"{where}: a colour must be written #RRGGBB, not {text!r}") from None


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG from a bytearray of rows, top first."""
    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico_bytes(size, png):
    """A one-image icon file holding a PNG, as every current browser reads it."""
    return struct.pack("<HHHBBBBHHII", 0, 1, 1, size % 256, size % 256, 0, 0, 1, 32, len(png), 22) + png


class Canvas:
    """Premultiplied RGBA floats, painted back to front."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0:
            return
        p = self.pixels[y * self.size + x]
        keep = 1.0 - coverage
        p[0] = colour[0] * coverage + p[0] * keep
        p[1] = colour[1] * coverage + p[1] * keep
        p[2] = colour[2] * coverage + p[2] * keep
        p[3] = coverage + p[3] * keep

    def area(self, box):
        """The pixel rows and columns a box in pixels (x0, y0, x1, y1) touches, clipped."""
        x0, y0, x1, y1 = box
        xs = range(max(0, int(x0) - 1), min(self.size, int(x1) + 2))
        ys = range(max(0, int(y0) - 1), min(self.size, int(y1) + 2))
        return xs, ys

    def rgba(self):
        out = bytearray(self.size * self.size * 4)
        for i, (r, g, b, a) in enumerate(self.pixels):
            if a > 0.0:
                out[i * 4] = min(255, round(r / a * 255))
                out[i * 4 + 1] = min(255, round(g / a * 255))
                out[i * 4 + 2] = min(255, round(b / a * 255))
                out[i * 4 + 3] = min(255, round(a * 255))
        return out


def coverage(distance):
    """How much of a pixel a shape covers, from the signed distance (pixels) of its centre."""
    return 0.0 if distance >= 0.5 else 1.0 if distance <= -0.5 else 0.5 - distance


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(colour, amount):
    return tuple(max(0.0, min(1.0, c * amount)) for c in colour)


def paint_background(canvas, top, bottom, corner):
    """The gradient over the whole icon; `corner` rounds it (a fraction of the size), 0 fills
    it to the edge."""
    s = canvas.size
    radius = corner * s
    for y in range(s):
        colour = mix(top, bottom, (y + 0.5) / s)
        for x in range(s):
            if radius > 0:
                # Distance to a rounded square inset by nothing.
                qx = max(abs(x + 0.5 - s / 2) - (s / 2 - radius), 0.0)
                qy = max(abs(y + 0.5 - s / 2) - (s / 2 - radius), 0.0)
                d = math.hypot(qx, qy) - radius
                canvas.blend(x, y, colour, coverage(d))
            else:
                canvas.blend(x, y, colour, 1.0)


def ellipse_distance(dx, dy, rx, ry):
    """About how far (in the units of dx, dy) a point is from an ellipse's outline; negative inside."""
    k = math.hypot(dx / rx, dy / ry)
    if k < 1e-9:
        return -min(rx, ry)
    gx, gy = dx / (rx * rx * k), dy / (ry * ry * k)
    return (k - 1.0) / max(math.hypot(gx, gy), 1e-9)


def paint_ellipse(canvas, cx, cy, rx, ry, colour):
    xs, ys = canvas.area((cx - rx, cy - ry, cx + rx, cy + ry))
    for y in ys:
        for x in xs:
            canvas.blend(x, y, colour, coverage(ellipse_distance(x + 0.5 - cx, y + 0.5 - cy, rx, ry)))


def paint_ring_half(canvas, cx, cy, rx, ry, width, colour, far, clear):
    """One half of a flat ring seen from above: its far half (above the centre line) or its
    near half, with the band's underside showing below it. The near half reaches a little
    past the line at the ring's sides, over the far one, so that the joints show no seam;
    `clear` is the half width in the middle where it must not (the core stands there)."""
    under = shade(colour, 0.72)
    depth = width * 0.9
    xs, ys = canvas.area((cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width + depth))
    for y in ys:
        py = y + 0.5
        for x in xs:
            px = x + 0.5 - cx
            for offset, tint in ((depth, under), (0.0, colour)):
                dy = py - cy - offset
                near = dy >= 0 or (abs(px) > clear and dy > -width)
                if near == far:
                    continue
                d = abs(ellipse_distance(px, dy, rx, ry)) - width / 2
                canvas.blend(x, y, tint, coverage(d))


def paint_sphere(canvas, cx, cy, radius, colour):
    light = (-0.45, -0.6, 0.66)
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)
    xs, ys = canvas.area((cx - radius, cy - radius, cx + radius, cy + radius))
    for y in ys:
        for x in xs:
            dx, dy = (x + 0.5 - cx) / radius, (y + 0.5 - cy) / radius
            d = (math.hypot(dx, dy) - 1.0) * radius
            c = coverage(d)
            if c <= 0:
                continue
            nz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
            lambert = max(0.0, dx * light[0] + dy * light[1] + nz * light[2])
            half = (lambert + light[2]) / (1.0 + light[2])
            specular = max(0.0, half) ** 24
            lit = tuple(min(1.0, ch * (0.42 + 0.58 * lambert) + 0.55 * specular) for ch in colour)
            canvas.blend(x, y, lit, c)


def draw_icon(size, colours, maskable):
    """One icon as RGBA bytes. `colours`: top, bottom (the gradient), core, rings (a list)."""
    canvas = Canvas(size)
    paint_background(canvas, colours["top"], colours["bottom"], 0.0 if maskable else 0.2)
    # The emblem fills the icon but a margin; a maskable icon keeps it inside the circle that
    # every launcher's mask leaves whole (80 % of the width).
    scale = size * (0.34 if maskable else 0.44)
    cx, cy = size / 2, size * 0.53

    def at(x, y):
        return cx + x * scale, cy + y * scale

    # Rings from the top of the stack down: wide rings high up, the narrowest round the core.
    rings = [(-0.62, 0.95), (-0.22, 0.78), (0.2, 0.6)]
    ring_colours = colours["rings"]
    flat = 0.3  # seen from a little above: a ring's height against its width
    width = 0.085 * scale
    core_y, core_r = 0.3, 0.36
    clear = (core_r + 0.1) * scale
    shadow = shade(colours["bottom"], 0.6)
    sx, sy = at(0, core_y + core_r + 0.06)
    paint_ellipse(canvas, sx, sy, core_r * 0.9 * scale, core_r * 0.22 * scale, shadow)
    for (y, r), colour in zip(rings, ring_colours):
        x0, y0 = at(0, y)
        paint_ring_half(canvas, x0, y0, r * scale, r * flat * scale, width, colour, True, clear)
    x0, y0 = at(0, core_y)
    paint_sphere(canvas, x0, y0, core_r * scale, colours["core"])
    for (y, r), colour in zip(rings, ring_colours):
        x0, y0 = at(0, y)
        paint_ring_half(canvas, x0, y0, r * scale, r * flat * scale, width, colour, False, clear)
    return canvas.rgba()


# The icons the manifest offers: file name, size in pixels, whether it is the maskable one.
ICONS = [("icon-192.png", 192, False), ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]
# The site's own icon, where a browser looks for one by itself.
FAVICON = ("favicon.ico", 48)


def write_icons(folder, colours):
    import os
    for name, size, maskable in ICONS:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png_bytes(size, size, draw_icon(size, colours, maskable)))
    name, size = FAVICON
    with open(os.path.join(folder, name), "wb") as f:
        f.write(ico_bytes(size, png_bytes(size, size, draw_icon(size, colours, False))))
