#!/usr/bin/env python3
"""The city that each stage falls through: ten districts drawn flat, one a stage.

Writes, from DISTRICTS below and the drawing rules in this file:
  assets/sprites/stage/city/<ID>Far.png         the far row's window strips side by side, each
                                                 repeating seamlessly from top to bottom
  assets/sprites/stage/city/<ID>Near.png        the near row's pieces: lanes of windows, roofs,
                                                 wall pieces, ground floors, the street's sides
  assets/materials/stage/city/<ID>Far.json      the far row's material (scrolled, repeated)
  assets/templates/levels/<ID>/Background.json  the stage's background root

A background, back to front: the sky in flat bands, light at the top and turning towards the
district's own colour near the street; the far row of plain towers pinned to the view's
top-left corner, the window strips on them scrolled by a fraction of the view's travel
(parallax), all hidden above the city by the sky bands of the open air, which end in a haze;
clouds drifting in the open air; the near row standing in the world on both sides of the fall,
from roofs with their district's cranes, clocks or floodlights past the signs and balconies on
the walls down to the ground floors; and the street beside the giant face. A scrolled picture
repeats, so where its offset stands after earlier runs (the material is shared) never shows.
The stage's fall comes from its level settings, so a moved bottom makes this output stale.

Usage: tools/city/make_city.py [--check] [ROOT]   (--check: fail when a committed file differs)
"""

import json
import math
import os
import struct
import sys
import zlib

PPU = 8  # pixels a world unit in every picture
FAR_PERIOD = 32  # world units of the far row's picture before it repeats
FAR_HEIGHT = 80  # world units of the far row's columns below the view's top
FAR_PARALLAX = 0.3  # the far row's travel against the view's travel
LANE = 1.5  # world units of a lane of windows on the near row
# What a frame costs is mostly the pixels drawn from pictures, so the large areas are plain
# shapes (bands of sky, walls, towers) and the pictures narrow: lanes of windows, roofs,
# street fronts.
TOP = 40  # world y above which nothing is drawn (the start is at 6)
WALL = 25  # the stage's side walls stand at +-25

# Sorting orders, back to front; the level's own scenery starts at -8.
SKY, FAR, OPEN_AIR, CLOUDS, NEAR_BACK, NEAR, STREET = -40, -34, -24, -22, -20, -18, -14

WHITE = (255, 255, 255)
DEEP_SKY = (140, 199, 242)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hexc(s):
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16))


# Per district: the stage, the sky's three colours (top, over the city, at the street), the
# far row's tint and windows, the near row's facade colours, its facade style, the roofs of its
# buildings (left side outwards, then right side outwards), the street's kind, what hangs on
# the inner walls, and the level's scenery pieces the background carries (S02 to S04 had them
# before the city: the corner sign, and the cloud layer pinned at the top of the view).
DISTRICTS = [
    dict(id="S01", name="Towers", sky=["bfe3f7", "d6ecf5", "c9d9ea"], far="c7d6e2", farWin="e8f1f7",
         decor=["logo", "gondola"],
         facades=["b8cfe0", "a9c4d9", "c9d8e4"], style="glass", trim="7f9bb3",
         roofs=[["antenna", "crane"], ["spire", "flat"]], street="plaza"),
    dict(id="S02", name="Offices", sky=["c4ddf2", "d9e2f0", "d2cce6"], far="cfd2df", farWin="eef0f6",
         decor=["billboard", "ac"], scenery=["CornerSign"],
         facades=["d9d2c4", "c8ccd6", "d6c9bc"], style="grid", trim="8e8a9c",
         roofs=[["flat", "sign"], ["watertank", "antenna"]], street="avenue"),
    dict(id="S03", name="Park", sky=["c2e4f4", "d8eef0", "cfe6d6"], far="cbd9cf", farWin="e9f1ea",
         decor=["balcony", "flag"], scenery=["CornerSign"],
         facades=["e4d6c0", "d2dcc6", "e8dccb"], style="brick", trim="8f9f7c",
         roofs=[["gable", "flat"], ["dome", "gable"]], street="park"),
    dict(id="S04", name="Harbour", sky=["bde6f2", "d2eef0", "bfe0e4"], far="c5d8dc", farWin="e6f2f3",
         decor=["flag", "lifering"], scenery=["CloudLayer", "CornerSign"],
         facades=["d7e0e3", "c3d6dc", "e2dccd"], style="panel", trim="6f98a4",
         roofs=[["crane", "flat"], ["lighthouse", "crane"]], street="harbour"),
    dict(id="S05", name="Market", sky=["c9e2f2", "f0e6d4", "e6d0e0"], far="dfd2c4", farWin="f4ece2",
         decor=["banner", "lights"],
         facades=["f0d9b8", "e8c9b0", "f2e2c4"], style="shutters", trim="b0866a",
         roofs=[["awning", "gable"], ["sign", "awning"]], street="market"),
    dict(id="S06", name="Old Town", sky=["cfe0f2", "ecdfe6", "d6d0ea"], far="dcd0d4", farWin="f2eaec",
         decor=["balcony", "hanging"],
         facades=["eedcc8", "e2cfc6", "f0e4d0"], style="timber", trim="a07e72",
         roofs=[["gable", "clock"], ["gable", "spire"]], street="square"),
    dict(id="S07", name="Docks", sky=["c8d8e6", "d8d8e0", "c8d0dc"], far="c8ccd2", farWin="e4e6ea",
         decor=["ladder", "ac"],
         facades=["cfd4d6", "d8ccc0", "c4ccd2"], style="panel", trim="7c8890",
         roofs=[["gantry", "flat"], ["chimney", "gantry"]], street="quay"),
    dict(id="S08", name="Stadium", sky=["c6d6f0", "d6d2ec", "c8c4e8"], far="cdcde0", farWin="ececf6",
         decor=["banner", "flag"],
         facades=["d4d6e6", "e0d6de", "ccd8e2"], style="stands", trim="8a86a8",
         roofs=[["floodlight", "flat"], ["sign", "floodlight"]], street="pitch"),
    dict(id="S09", name="Station", sky=["cadcec", "e2dcd6", "d0d8e4"], far="d6cfc8", farWin="f0ebe4",
         decor=["clockface", "billboard"],
         facades=["e2d4c2", "d6cabc", "e6dccc"], style="arches", trim="9a826c",
         roofs=[["clock", "flat"], ["chimney", "gable"]], street="rails"),
    dict(id="S10", name="Lantern Quarter", sky=["c9d4ee", "dccde6", "c4bde0"], far="d2c8da", farWin="f4e6d8",
         decor=["lights", "banner"],
         facades=["e6ccd2", "d8c6de", "eed6c8"], style="lanterns", trim="9c7a96",
         roofs=[["pagoda", "sign"], ["pagoda", "antenna"]], street="night"),
]


# ---------------------------------------------------------------- pictures


class Picture:
    """RGBA rows, top row first; coordinates in pixels from the top-left."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.rows = [bytearray(width * 4) for _ in range(height)]

    def span(self, y, x0, x1, rgb, a=255, wrap=False):
        if y < 0 or y >= self.h:
            return
        x0, x1 = int(round(x0)), int(round(x1))
        if wrap:
            while x0 < 0:
                x0, x1 = x0 + self.w, x1 + self.w
            if x1 > self.w:
                self.span(y, 0, x1 - self.w, rgb, a)
                x1 = self.w
        x0, x1 = max(0, x0), min(self.w, x1)
        if x0 < x1:
            self.rows[y][x0 * 4:x1 * 4] = bytes((rgb[0], rgb[1], rgb[2], a)) * (x1 - x0)

    def rect(self, x0, y0, x1, y1, rgb, a=255, wrap=False):
        for y in range(max(0, int(round(y0))), min(self.h, int(round(y1)))):
            self.span(y, x0, x1, rgb, a, wrap)

    def poly(self, points, rgb, a=255):
        """A filled polygon (pixel centres inside)."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(math.floor(min(ys)))), min(self.h, int(math.ceil(max(ys))))):
            cy = y + 0.5
            xs = []
            n = len(points)
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                self.span(y, math.ceil(xs[k] - 0.5), math.ceil(xs[k + 1] - 0.5), rgb, a)

    def ellipse(self, cx, cy, rx, ry, rgb, a=255):
        for y in range(max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)):
            d = 1 - ((y + 0.5 - cy) / ry) ** 2
            if d > 0:
                half = rx * math.sqrt(d)
                self.span(y, math.ceil(cx - half - 0.5), math.ceil(cx + half - 0.5), rgb, a)

    def crop(self, x, y, w, h):
        out = Picture(w, h)
        for r in range(h):
            out.rows[r][:] = self.rows[y + r][x * 4:(x + w) * 4]
        return out

    def colour_at(self, x, y):
        return tuple(self.rows[y][x * 4:x * 4 + 3])

    def blit(self, other, x, y):
        """Copies `other` with its top-left at (x, y)."""
        for r in range(other.h):
            if 0 <= y + r < self.h:
                self.rows[y + r][x * 4:(x + other.w) * 4] = other.rows[r]

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        raw = b"".join(b"\x00" + bytes(row) for row in self.rows)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


class Lcg:
    """A small generator of its own, so the pictures never depend on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.next()

    def pick(self, items):
        return items[min(len(items) - 1, int(self.next() * len(items)))]


def seed_of(text):
    return zlib.crc32(text.encode()) & 0xFFFFFFFF


# ---------------------------------------------------------------- the far row


def far_columns(d, rng):
    """(x, width) of the far towers in units from the view's left edge, in the view's middle
    (the near row stands at the sides)."""
    cols, x = [], 6.0 + rng.uniform(0, 2)
    while True:
        w = rng.pick([2.5, 3, 3.5, 4])
        if x + w > 32:
            break
        cols.append((round(x, 1), w))
        x += w + rng.uniform(2.5, 4.5)
    return cols


def far_colours(d, cols, rng):
    body = mix(hexc(d["far"]), hexc(d["sky"][1]), 0.35)
    return [mix(body, WHITE, rng.uniform(0, 0.25)) for _ in cols]


def far_picture(d, cols, colours):
    """The window strips of the far towers side by side, 1.5 units wide, each FAR_PERIOD tall
    and repeating vertically; the tower around a strip is a plain shape."""
    win = mix(hexc(d["farWin"]), hexc(d["far"]), 0.35)
    sw = int(1 * PPU)
    pic = Picture(sw * len(cols), FAR_PERIOD * PPU)
    regions = []
    for i, shade in enumerate(colours):
        x = i * sw
        pic.rect(x, 0, x + sw, pic.h, shade)
        kind = i % 3
        if kind == 0:  # a column of windows
            for yy in range(0, pic.h, 16):
                pic.rect(x + 2, yy + 5, x + sw - 2, yy + 11, win)
        elif kind == 1:  # bands of glass
            for yy in range(0, pic.h, 24):
                pic.rect(x, yy + 6, x + sw, yy + 16, win)
        else:  # pairs of small windows
            for yy in range(0, pic.h, 16):
                pic.rect(x + 1, yy + 4, x + 3, yy + 12, win)
                pic.rect(x + 5, yy + 4, x + 7, yy + 12, win)
        regions.append((x, sw))
    return pic, regions


# ---------------------------------------------------------------- the near row


def facade_tile(d, colour, width, rng, n=None):
    """One storey of a facade, `width` units wide and 4 tall, repeating vertically."""
    style, trim = d["style"], hexc(d["trim"])
    body = hexc(colour)
    win = mix(body, hexc(d["sky"][1]), 0.6)
    win = mix(win, DEEP_SKY, 0.3)
    dark = mix(body, trim, 0.45)
    pw, ph = int(width * PPU), 4 * PPU
    t = Picture(pw, ph)
    t.rect(0, 0, pw, ph, body)
    t.rect(0, 0, 3, ph, mix(body, trim, 0.25))
    t.rect(pw - 3, 0, pw, ph, mix(body, trim, 0.25))
    n = n or max(2, int(width / 2.2))
    step = (pw - 8) / n
    if style == "glass":
        t.rect(4, 3, pw - 4, ph - 4, win)
        for k in range(n + 1):
            xx = 4 + k * step
            t.rect(xx - 1, 3, xx + 1, ph - 4, mix(body, trim, 0.3))
        t.rect(4, ph - 4, pw - 4, ph, mix(body, trim, 0.2))
    elif style == "grid":
        for k in range(n):
            xx = 4 + k * step
            t.rect(xx + 2, 6, xx + step - 2, ph - 7, win)
        t.rect(0, ph - 3, pw, ph, mix(body, trim, 0.2))
    elif style == "brick":
        for k in range(n):
            xx = 4 + k * step
            t.rect(xx + 3, 7, xx + step - 3, ph - 8, win)
            t.rect(xx + 2, ph - 8, xx + step - 2, ph - 6, dark)
    elif style == "panel":
        for xx in range(2, pw, 6):
            t.rect(xx, 0, xx + 2, ph, mix(body, trim, 0.15))
        for k in range(0, n, 2):
            xx = 4 + k * step
            t.rect(xx + 3, 8, xx + step + 2, ph - 12, win)
    elif style == "shutters":
        for k in range(n):
            xx = 4 + k * step
            t.rect(xx + 3, 6, xx + step - 3, ph - 8, win)
            t.rect(xx + 1, 6, xx + 3, ph - 8, dark)
            t.rect(xx + step - 3, 6, xx + step - 1, ph - 8, dark)
        t.rect(0, ph - 4, pw, ph - 2, mix(body, trim, 0.3))
    elif style == "timber":
        t.rect(0, ph - 3, pw, ph, dark)
        for k in range(n + 1):
            xx = 4 + k * step
            t.rect(xx - 1, 0, xx + 2, ph, dark)
        for k in range(n):
            xx = 4 + k * step
            t.rect(xx + 4, 8, xx + step - 4, ph - 10, win)
    elif style == "stands":
        for yy in range(2, ph, 6):
            t.rect(3, yy, pw - 3, yy + 3, mix(body, trim, 0.35))
        t.rect(3, ph - 3, pw - 3, ph, dark)
    elif style == "arches":
        for k in range(n):
            xx = 4 + k * step
            t.rect(xx + 3, 10, xx + step - 3, ph - 4, win)
            t.ellipse(xx + step / 2, 10, step / 2 - 3, 5, win)
    elif style == "lanterns":
        for k in range(n):
            xx = 4 + k * step
            t.rect(xx + 3, 6, xx + step - 3, ph - 10, win)
        t.rect(0, ph - 5, pw, ph - 3, mix(body, trim, 0.5))
        for k in range(n):
            xx = 4 + k * step + step / 2
            t.ellipse(xx, ph - 7, 2.5, 3, hexc("f2b8a0"))
    return t


def stacked(pic, times):
    """`pic` repeated `times` times from top to bottom."""
    out = Picture(pic.w, pic.h * times)
    for k in range(times):
        out.blit(pic, 0, k * pic.h)
    return out


def roof_piece(d, kind, colour, width, rng):
    """What stands on a building: `width` units wide, drawn on a picture 16 units tall."""
    trim = hexc(d["trim"])
    body = hexc(colour)
    dark = mix(body, trim, 0.55)
    light = mix(body, WHITE, 0.4)
    pw, ph = width * PPU, 16 * PPU
    r = Picture(pw, ph)
    base = ph - 1 * PPU  # the parapet's top

    def u(v):
        return v * PPU

    r.rect(0, base, pw, ph, dark)
    cx = pw / 2
    if kind == "flat":
        r.rect(u(1), base - u(1.2), u(3), base, mix(body, trim, 0.3))
        r.rect(pw - u(3.5), base - u(0.8), pw - u(1), base, mix(body, trim, 0.3))
    elif kind == "antenna":
        r.rect(cx - u(1.5), base - u(2), cx + u(1.5), base, mix(body, trim, 0.3))
        r.rect(cx - 2, base - u(11), cx + 2, base - u(2), dark)
        r.rect(cx - u(1), base - u(8), cx + u(1), base - u(7.6), dark)
        r.ellipse(cx, base - u(11), 3, 3, hexc("e88a7a"))
    elif kind == "spire":
        r.poly([(u(0.5), base), (cx, base - u(14)), (pw - u(0.5), base)], mix(body, WHITE, 0.2))
        r.poly([(cx, base), (cx, base - u(14)), (pw - u(0.5), base)], mix(body, trim, 0.2))
    elif kind == "crane":
        mast = u(1.2) if rng.next() < 0.5 else pw - u(2)
        r.rect(mast, base - u(14), mast + u(0.8), base, hexc("e8b86a"))
        r.rect(u(0.2), base - u(13.4), pw - u(0.2), base - u(12.8), hexc("e8b86a"))
        r.rect(pw - u(2.5), base - u(12.8), pw - u(2.3), base - u(7), dark)
        r.rect(pw - u(3.2), base - u(7), pw - u(1.6), base - u(6), dark)
    elif kind == "watertank":
        r.rect(cx - u(1.6), base - u(1.5), cx - u(1.3), base, dark)
        r.rect(cx + u(1.3), base - u(1.5), cx + u(1.6), base, dark)
        r.rect(cx - u(1.8), base - u(5), cx + u(1.8), base - u(1.5), hexc("c9a27e"))
        r.poly([(cx - u(2), base - u(5)), (cx, base - u(6.5)), (cx + u(2), base - u(5))], hexc("a88464"))
    elif kind == "sign":
        r.rect(u(1), base - u(2), u(1.4), base, dark)
        r.rect(pw - u(1.4), base - u(2), pw - u(1), base, dark)
        r.rect(u(0.5), base - u(6), pw - u(0.5), base - u(2), hexc("f4f0e6"))
        r.rect(u(1), base - u(5.4), pw - u(1), base - u(2.6), hexc(rng.pick(["f2b48c", "9cc8e4", "f0d27a", "e8a0b4"])))
        r.rect(u(1.6), base - u(4.4), pw - u(3), base - u(3.6), hexc("fbf8f0"))
    elif kind == "gable":
        r.poly([(0, base), (cx, base - u(width * 0.45)), (pw, base)], mix(hexc("c98c74"), body, 0.3))
        r.rect(cx - u(0.7), base - u(width * 0.25), cx + u(0.7), base - u(width * 0.25) + u(1.4), light)
    elif kind == "dome":
        r.rect(cx - u(2.5), base - u(2), cx + u(2.5), base, light)
        r.ellipse(cx, base - u(2), u(2.4), u(2.6), mix(hexc("a8c8b4"), body, 0.3))
        r.rect(cx - 1, base - u(6), cx + 1, base - u(4.4), dark)
    elif kind == "lighthouse":
        r.poly([(cx - u(1.6), base), (cx - u(1), base - u(10)), (cx + u(1), base - u(10)), (cx + u(1.6), base)],
               hexc("f4f2ee"))
        for k in range(3):
            y0 = base - u(2 + 3 * k)
            r.rect(cx - u(1.6), y0 - u(1), cx + u(1.6), y0, hexc("e89a8a"))
        r.rect(cx - u(1.2), base - u(12), cx + u(1.2), base - u(10), hexc("fbe7a6"))
        r.poly([(cx - u(1.4), base - u(12)), (cx, base - u(13.5)), (cx + u(1.4), base - u(12))], dark)
    elif kind == "awning":
        stripes = [hexc("f2a488"), WHITE]
        for k in range(int(width)):
            r.rect(u(k), base - u(1.6), u(k + 1), base, stripes[k % 2])
        r.rect(u(1), base - u(3.5), pw - u(1), base - u(1.6), light)
    elif kind == "clock":
        r.rect(cx - u(2), base - u(9), cx + u(2), base, light)
        r.poly([(cx - u(2.4), base - u(9)), (cx, base - u(13)), (cx + u(2.4), base - u(9))], mix(hexc("8fa8b8"), body, 0.3))
        r.ellipse(cx, base - u(6), u(1.4), u(1.4), WHITE)
        r.rect(cx - 1, base - u(7), cx + 1, base - u(6), dark)
        r.rect(cx, base - u(6) - 1, cx + u(0.9), base - u(6) + 1, dark)
    elif kind == "gantry":
        y = base - u(13)
        r.rect(u(0.6), y, u(1.4), base, hexc("7fa6c0"))
        r.rect(pw - u(1.4), y, pw - u(0.6), base, hexc("7fa6c0"))
        r.rect(0, y - u(0.8), pw, y + u(0.4), hexc("7fa6c0"))
        r.rect(cx - u(1), y + u(0.4), cx + u(1), y + u(1.6), dark)
        r.rect(cx - 1, y + u(1.6), cx + 1, y + u(6), dark)
    elif kind == "chimney":
        r.rect(u(1.2), base - u(9), u(2.6), base, mix(hexc("c68a72"), body, 0.3))
        r.rect(u(1), base - u(9.4), u(2.8), base - u(8.8), dark)
        for k, (dx, dy, rr) in enumerate([(2.4, 10.6, 1.0), (3.4, 11.8, 1.3), (4.8, 13, 1.5)]):
            r.ellipse(u(dx), base - u(dy), u(rr), u(rr * 0.8), mix(WHITE, body, 0.15))
    elif kind == "floodlight":
        r.rect(cx - u(0.4), base - u(12), cx + u(0.4), base, dark)
        r.rect(cx - u(2.4), base - u(14.5), cx + u(2.4), base - u(12), hexc("eef0f4"))
        for k in range(4):
            r.rect(cx - u(2.1) + u(1.1 * k), base - u(14.1), cx - u(1.3) + u(1.1 * k), base - u(12.5), hexc("fdf4c4"))
    elif kind == "pagoda":
        for k, wf in enumerate((1.0, 0.78, 0.56)):
            y0 = base - u(3.2 * k)
            half = pw * wf / 2
            r.poly([(cx - half, y0 - u(1)), (cx + half, y0 - u(1)), (cx + half - u(1), y0 - u(2.2)),
                    (cx - half + u(1), y0 - u(2.2))], mix(hexc("c46a64"), body, 0.35))
            r.rect(cx - half + u(1.4), y0 - u(1), cx + half - u(1.4), y0, light)
        r.rect(cx - 1, base - u(12.5), cx + 1, base - u(9.6), dark)
        r.ellipse(u(1.4), base - u(0.4) - u(1), u(0.6), u(0.8), hexc("f4a06e"))
        r.ellipse(pw - u(1.4), base - u(0.4) - u(1), u(0.6), u(0.8), hexc("f4a06e"))
    return r


def decoration(d, kind, colour, rng):
    """Something on a wall, 4 units wide and 6 tall at most."""
    trim = hexc(d["trim"])
    body = hexc(colour)
    dark = mix(body, trim, 0.6)
    pw, ph = 4 * PPU, 6 * PPU
    p = Picture(pw, ph)
    bright = hexc(rng.pick(["f2a488", "8ec4e6", "f2cf6e", "a6d49a", "e6a0c4"]))

    def u(v):
        return v * PPU

    if kind == "logo":
        p.ellipse(u(2), u(3), u(1.8), u(1.8), WHITE)
        p.ellipse(u(2), u(3), u(1.3), u(1.3), bright)
        p.rect(u(1.4), u(2.6), u(2.6), u(3.4), WHITE)
    elif kind == "gondola":
        p.rect(u(0.6), 0, u(0.7), u(3), dark)
        p.rect(u(3.3), 0, u(3.4), u(3), dark)
        p.rect(u(0.2), u(3), u(3.8), u(4.2), hexc("e8b86a"))
        p.ellipse(u(1.4), u(2.6), u(0.35), u(0.4), hexc("f0c8a8"))
    elif kind == "billboard":
        p.rect(0, u(1), pw, u(4.4), WHITE)
        p.rect(u(0.3), u(1.3), pw - u(0.3), u(4.1), bright)
        p.rect(u(0.7), u(2.2), u(2.6), u(2.6), WHITE)
        p.rect(u(0.7), u(3), u(3.2), u(3.3), mix(bright, WHITE, 0.5))
        p.rect(u(1), u(4.4), u(1.2), u(5.4), dark)
        p.rect(u(2.8), u(4.4), u(3), u(5.4), dark)
    elif kind == "ac":
        for k in range(2):
            y = u(1 + 2.4 * k)
            p.rect(u(0.4 + 1.6 * k), y, u(2.2 + 1.6 * k), y + u(1.4), hexc("eceef0"))
            p.ellipse(u(1.3 + 1.6 * k), y + u(0.7), u(0.45), u(0.45), mix(hexc("eceef0"), trim, 0.4))
    elif kind == "balcony":
        p.rect(0, u(4), pw, u(4.4), dark)
        for xx in range(0, pw, 6):
            p.rect(xx, u(4.4), xx + 2, u(5.6), dark)
        p.rect(0, u(5.6), pw, u(6), dark)
        for k in range(3):
            p.ellipse(u(0.8 + 1.2 * k), u(3.5), u(0.6), u(0.7), hexc("9cc98c"))
            p.ellipse(u(0.8 + 1.2 * k), u(3.1), u(0.25), u(0.25), bright)
    elif kind == "flag":
        p.rect(u(0.3), u(0.5), u(0.5), u(5.5), dark)
        p.poly([(u(0.5), u(0.6)), (u(3.8), u(1.2)), (u(3.4), u(2.2)), (u(0.5), u(2.6))], bright)
    elif kind == "lifering":
        p.ellipse(u(2), u(3), u(1.5), u(1.5), hexc("ee8a7a"))
        p.ellipse(u(2), u(3), u(0.8), u(0.8), body)
        p.rect(u(0.5), u(2.8), u(3.5), u(3.2), WHITE)
    elif kind == "banner":
        p.rect(u(1), 0, u(3), u(0.3), dark)
        p.rect(u(1.2), u(0.3), u(2.8), u(5.2), bright)
        p.poly([(u(1.2), u(5.2)), (u(2), u(6)), (u(2.8), u(5.2))], bright)
        for k in range(3):
            p.rect(u(1.6), u(1 + 1.3 * k), u(2.4), u(1.6 + 1.3 * k), WHITE)
    elif kind == "lights":
        for k in range(5):
            x = u(0.4 + 0.8 * k)
            y = u(1.5 + 0.6 * math.sin(k * 1.3))
            p.rect(x, y - u(0.4), x + 1, y, dark)
            p.ellipse(x, y + u(0.4), u(0.3), u(0.4), hexc(rng.pick(["f4a06e", "f2c26a", "ee8e8e"])))
    elif kind == "hanging":
        p.rect(0, u(1), u(3), u(1.2), dark)
        p.rect(u(2.6), u(1.2), u(2.7), u(1.8), dark)
        p.ellipse(u(2.6), u(3), u(1.2), u(1.2), bright)
        p.ellipse(u(2.6), u(3), u(0.8), u(0.8), WHITE)
    elif kind == "ladder":
        p.rect(u(1), 0, u(1.2), ph, dark)
        p.rect(u(2.8), 0, u(3), ph, dark)
        for yy in range(4, ph, 8):
            p.rect(u(1), yy, u(3), yy + 2, dark)
    elif kind == "clockface":
        p.ellipse(u(2), u(3), u(1.8), u(1.8), dark)
        p.ellipse(u(2), u(3), u(1.5), u(1.5), WHITE)
        p.rect(u(1.9), u(1.8), u(2.1), u(3), dark)
        p.rect(u(2), u(2.9), u(2.9), u(3.1), dark)
    return p


def ground_floor(d, colour, width, rng):
    """The street storey of a building, `width` units wide and 5 tall."""
    trim = hexc(d["trim"])
    body = hexc(colour)
    pw, ph = width * PPU, 5 * PPU
    g = Picture(pw, ph)
    g.rect(0, 0, pw, ph, mix(body, trim, 0.25))
    awning = hexc(rng.pick(["f2b09a", "a8d0e6", "f2d48a", "b8dcb0", "e6b4d0"]))
    g.rect(2, 4, pw - 2, 10, awning)
    for xx in range(2, pw - 2, 8):
        g.rect(xx, 10, xx + 4, 12, awning)
    shop = mix(body, hexc(d["sky"][1]), 0.5)
    g.rect(5, 14, pw - 5, ph - 3, mix(shop, WHITE, 0.4))
    door = int(pw * rng.uniform(0.25, 0.65))
    g.rect(door, 16, door + 10, ph, mix(body, trim, 0.6))
    return g


def ground_scene(d, rng):
    """The street under the giant face: 50 units wide, 8 above the pavement's line, 12 below."""
    kind = d["street"]
    pw, ph = 50 * PPU, 20 * PPU
    g = Picture(pw, ph)
    sky_low = hexc(d["sky"][2])
    pave = mix(hexc("dcd6cc"), sky_low, 0.2)
    road = mix(hexc("b4b4bc"), sky_low, 0.15)
    grass = mix(hexc("b6d6a2"), sky_low, 0.15)
    water = mix(hexc("9ccbe0"), sky_low, 0.15)
    top = ph - 12 * PPU  # the pavement's line

    def u(v):
        return v * PPU

    def tree(x, h, rgb=None):
        g.rect(x - 2, top - u(h * 0.45), x + 2, top, hexc("a8886c"))
        g.ellipse(x, top - u(h * 0.65), u(h * 0.32), u(h * 0.38), rgb or mix(hexc("9cc98c"), sky_low, 0.15))

    def lamp(x):
        g.rect(x - 1, top - u(5), x + 1, top, hexc("8c8a98"))
        g.rect(x - 1, top - u(5), x + u(0.9), top - u(4.8), hexc("8c8a98"))
        g.ellipse(x + u(0.9), top - u(4.6), u(0.35), u(0.3), hexc("fbeaa8"))

    if kind in ("plaza", "avenue", "square", "night"):
        g.rect(0, top, pw, ph, pave)
        g.rect(0, top + u(2), pw, top + u(5), road)
        for xx in range(0, pw, int(u(3))):
            g.rect(xx, top + u(3.4), xx + u(1.5), top + u(3.6), WHITE)
        g.rect(0, top, pw, top + 3, mix(pave, WHITE, 0.4))
        if kind == "plaza":
            for x in (3, 9, 41, 47):
                tree(u(x), 5)
            for x in (6, 44):
                lamp(u(x))
        elif kind == "avenue":
            for x in (2.5, 8, 42, 47.5):
                tree(u(x), 6)
            g.rect(u(12), top - u(3), u(15), top, hexc("e6c26e"))  # a kiosk
            g.rect(u(11.5), top - u(3.4), u(15.5), top - u(3), hexc("c48a5e"))
        elif kind == "square":
            g.ellipse(u(5), top - u(1), u(3), u(0.8), hexc("cfd8de"))
            g.rect(u(4.6), top - u(3.5), u(5.4), top - u(1), hexc("cfd8de"))
            g.ellipse(u(5), top - u(3.6), u(1), u(0.4), water)
            for x in (10, 44):
                lamp(u(x))
            tree(u(47), 5)
        else:
            for k in range(9):
                x = u(2 + k * 5.6)
                g.rect(x, top - u(6.2), x + u(5.6), top - u(6), hexc("9c7a96"))
                g.ellipse(x + u(2.8), top - u(5.4), u(0.7), u(0.9), hexc(rng.pick(["f4a06e", "f2c26a", "ee8e8e"])))
    elif kind == "park":
        g.rect(0, top, pw, ph, grass)
        g.ellipse(u(25), top + u(3.5), u(14), u(2.2), water)
        g.rect(0, top, pw, top + 3, mix(grass, WHITE, 0.3))
        for x, h in ((2, 7), (6, 5), (10, 6), (40, 6), (44, 7), (48, 5)):
            tree(u(x), h)
        g.rect(u(13), top - u(1), u(16), top - u(0.8), hexc("a8886c"))  # a bench
        g.rect(u(13.2), top - u(0.8), u(13.4), top, hexc("8c8a98"))
        g.rect(u(15.6), top - u(0.8), u(15.8), top, hexc("8c8a98"))
    elif kind in ("harbour", "quay"):
        g.rect(0, top, pw, top + u(2), pave)
        g.rect(0, top + u(2), pw, ph, water)
        for xx in range(0, pw, int(u(4))):
            g.rect(xx + u(1), top + u(3), xx + u(2.5), top + u(3.2), mix(water, WHITE, 0.5))
        if kind == "harbour":
            for x in (4, 44):
                g.poly([(u(x - 3), top + u(2.6)), (u(x + 3), top + u(2.6)), (u(x + 2.2), top + u(4)),
                        (u(x - 2.2), top + u(4))], hexc("f4f2ee"))
                g.rect(u(x) - 1, top - u(4), u(x) + 1, top + u(2.6), hexc("a8886c"))
                g.poly([(u(x) + 2, top - u(4)), (u(x) + 2, top + u(2)), (u(x + 2.4), top + u(2))], hexc("f2c2a8"))
        else:
            colours = ["e8a896", "9cc4dc", "e8cc8a", "a8cca0"]
            for k, x in enumerate((1, 5, 9, 38, 42, 46)):
                g.rect(u(x), top - u(2.4), u(x + 3.6), top, hexc(colours[k % 4]))
                for xx in range(int(u(x)) + 3, int(u(x + 3.6)) - 2, 5):
                    g.rect(xx, top - u(2.2), xx + 1, top - u(0.2), mix(hexc(colours[k % 4]), WHITE, 0.4))
            g.rect(u(1), top - u(4.8), u(4.6), top - u(2.4), hexc(colours[1]))
    elif kind == "market":
        g.rect(0, top, pw, ph, pave)
        g.rect(0, top, pw, top + 3, mix(pave, WHITE, 0.4))
        colours = ["f2a488", "a8d0e6", "f2d48a", "b8dcb0"]
        for k, x in enumerate((1, 6.5, 37.5, 43)):
            c = hexc(colours[k])
            g.rect(u(x), top - u(1.6), u(x + 5), top, hexc("c9a27e"))
            g.rect(u(x + 0.3), top - u(3.6), u(x + 0.6), top - u(1.6), hexc("8c8a98"))
            g.rect(u(x + 4.4), top - u(3.6), u(x + 4.7), top - u(1.6), hexc("8c8a98"))
            for j in range(5):
                g.rect(u(x + j), top - u(4.4), u(x + j + 1), top - u(3.6), c if j % 2 == 0 else WHITE)
            for j in range(4):
                g.ellipse(u(x + 0.8 + j * 1.1), top - u(1.9), u(0.4), u(0.35),
                          hexc(rng.pick(["f28a6e", "f4c860", "9ccc6c", "f2a0b0"])))
    elif kind == "pitch":
        g.rect(0, top, pw, ph, grass)
        for xx in range(0, pw, int(u(5))):
            g.rect(xx, top, xx + u(2.5), ph, mix(grass, WHITE, 0.12))
        g.rect(0, top + u(1), pw, top + u(1.2), WHITE)
        g.rect(u(2), top - u(3), u(2.3), top, WHITE)
        g.rect(u(2), top - u(3), u(6), top - u(2.7), WHITE)
        g.rect(pw - u(2.3), top - u(3), pw - u(2), top, WHITE)
        g.rect(pw - u(6), top - u(3), pw - u(2), top - u(2.7), WHITE)
    elif kind == "rails":
        g.rect(0, top, pw, top + u(1.6), pave)
        g.rect(0, top + u(1.6), pw, ph, mix(hexc("c8bcb0"), sky_low, 0.2))
        for yy in (top + u(2.6), top + u(4.4)):
            g.rect(0, yy, pw, yy + 2, hexc("8c8a98"))
        for xx in range(0, pw, int(u(1.2))):
            g.rect(xx, top + u(2.3), xx + 4, top + u(4.8), hexc("b09a86"))
        g.rect(u(1), top - u(3.2), u(13), top - u(0.2), hexc("9cc4dc"))  # a carriage
        for xx in range(int(u(1.6)), int(u(12.4)), int(u(2))):
            g.rect(xx, top - u(2.6), xx + u(1.2), top - u(1.6), mix(hexc("9cc4dc"), WHITE, 0.5))
        g.rect(u(44), top - u(6), u(44.4), top, hexc("8c8a98"))
        g.ellipse(u(44.2), top - u(6.6), u(1), u(1), WHITE)
    return g


# ---------------------------------------------------------------- packing and the stage


class Sheet:
    """Pieces packed on shelves, 4 pixels apart; rects are (x, y, w, h) from the top-left."""

    def __init__(self, width):
        self.width = width
        self.pieces = []
        self.x = self.y = self.shelf = 0

    def add(self, pic):
        if self.x + pic.w > self.width:
            self.x, self.y, self.shelf = 0, self.y + self.shelf + 4, 0
        rect = (self.x, self.y, pic.w, pic.h)
        self.pieces.append((pic, rect))
        self.x += pic.w + 4
        self.shelf = max(self.shelf, pic.h)
        return list(rect)

    def picture(self):
        out = Picture(self.width, self.y + self.shelf)
        for pic, (x, y, _, _) in self.pieces:
            out.blit(pic, x, y)
        return out


def rect_shape(name, x, y, w, h, rgb, order):
    return {"name": name, "position": [round(x, 2), round(y, 2), 0],
            "components": [{"type": "SpriteRenderer", "_shape": 1, "_size": [round(w, 2), round(h, 2)],
                            "_color": [round(rgb[0] / 255, 3), round(rgb[1] / 255, 3), round(rgb[2] / 255, 3), 1],
                            "_sortingOrder": order}]}


def sprite(name, texture, rect, pivot, position, order, scale=None, tiles=None):
    o = {"name": name, "position": [round(position[0], 2), round(position[1], 2), 0]}
    if scale:
        o["scale"] = [scale[0], scale[1], 1]
    renderer = {"type": "SpriteRenderer",
                "_sprite": {"texture": texture, "rect": rect, "pivot": pivot, "pixelsPerUnit": PPU},
                "_sortingOrder": order}
    if tiles:
        renderer["_material"] = {"_textureScales": {"_MainTex": [1, tiles]}}
    o["components"] = [renderer]
    return o


def bottom_of(root, sid):
    with open(os.path.join(root, "assets/settings/levels/%s/%s.json" % (sid, sid)), encoding="utf-8") as f:
        return float(json.load(f)["_bottomPosition"])


def sky_colour(d, t):
    """The sky at depth t (0 at the top, 1 at the street): light, but deep enough for the white
    counts that float over the chain, and cool at the street, apart from the giant's skin."""
    top, mid, low = (mix(hexc(c), DEEP_SKY, 0.25) for c in d["sky"])
    return mix(top, mid, t / 0.45) if t < 0.45 else mix(mid, low, (t - 0.45) / 0.55)


def district(d, bottom):
    """The pictures, the far row's material and the background root of one district."""
    sid = d["id"]
    rng = Lcg(seed_of(sid + d["name"]))
    fall = -bottom
    city = -0.25 * fall  # where the open air ends and the city begins
    tex = "sprites/stage/city/" + sid
    children = []

    # The sky: bands from the top to below the street; those of the open air cover the far row.
    bands = 13
    edges = [TOP, city]
    for k in range(1, bands):
        edges.append(city + (bottom - 40 - city) * k / (bands - 1))
    n_air = 4
    air = [TOP + (city - TOP) * k / n_air for k in range(n_air + 1)]
    sky = []
    for k in range(n_air):
        sky.append((air[k], air[k + 1], OPEN_AIR))
    for k in range(1, len(edges) - 1):
        sky.append((edges[k], edges[k + 1], SKY))
    for i, (a, b, order) in enumerate(sky):
        t = min(1.0, max(0.0, (TOP - (a + b) / 2) / (TOP - bottom)))
        children.append(rect_shape("Sky%02d" % i, 0, (a + b) / 2, 2 * WALL + 30, a - b + 0.05, sky_colour(d, t),
                                   order))
    # The haze under the open air, fading into the city.
    haze_t = (TOP - city) / (TOP - bottom)
    haze = Picture(2, 64)
    c = sky_colour(d, haze_t)
    for y in range(64):
        haze.span(y, 0, 2, c, int(round(255 * (1 - y / 63) ** 1.5)))

    # The far row: plain towers pinned to the view's top-left corner, each with a strip of
    # windows that scrolls as the view travels.
    cols = far_columns(d, rng)
    colours = far_colours(d, cols, rng)
    far, regions = far_picture(d, cols, colours)
    tiles = FAR_HEIGHT / FAR_PERIOD
    far_children = []
    for i, ((x, w), (rx, rw), shade) in enumerate(zip(cols, regions, colours)):
        far_children.append(rect_shape("Tower%d" % i, x + w / 2, -FAR_HEIGHT / 2, w, FAR_HEIGHT, shade, FAR))
        if i % 2:  # a scrolled picture costs several times a plain fill: every other tower
            continue
        far_children.append({
            "name": "Windows%d" % i, "position": [round(x + (w - rw / PPU) / 2, 2), 0, 0],
            "scale": [1, round(tiles, 4), 1],
            "components": [{"type": "SpriteRenderer",
                            "_sprite": {"texture": tex + "Far", "rect": [rx, 0, rw, FAR_PERIOD * PPU],
                                        "pivot": [0, 1], "pixelsPerUnit": PPU},
                            "_material": "materials/stage/city/%sFar" % sid, "_sortingOrder": FAR + 1}]})
    material = {"_color": [1, 1, 1, 1], "_textureScales": {"_MainTex": [1, round(tiles, 4)]}}
    children.append({
        "name": "FarRow",
        "components": [
            {"type": "CameraLocalObject", "alignment": 1, "localPosition": [0, 0, 0]},
            {"type": "BackgroundScroller", "target": ".",
             "scrollSettingsList": [{"mat": "materials/stage/city/%sFar" % sid,
                                     "scrollScale": round(FAR_PARALLAX / FAR_PERIOD, 6)}]},
        ],
        "children": far_children,
    })

    # Clouds drifting in the open air (the stages' cloud picture, scrolled sideways).
    clouds = []
    y = -10.0
    k = 0
    while y > city + 20:
        clouds.append({"name": "Cloud%d" % k, "position": [round(rng.uniform(-14, 14), 1), round(y, 1), 0],
                       "scale": [round(rng.uniform(0.8, 1.3), 2), 1, 1],
                       "components": [{"type": "SpriteRenderer",
                                       "_sprite": {"texture": "sprites/stage/Clouds", "pixelsPerUnit": 8},
                                       "_material": "materials/stage/Clouds", "_sortingOrder": CLOUDS}]})
        k += 1
        y -= rng.uniform(45, 70)
    children.append({"name": "Clouds",
                     "components": [{"type": "BackgroundScroller",
                                     "scrollSettingsList": [{"mat": "materials/stage/Clouds",
                                                             "autoScroll": [0.0004, 0]}]}],
                     "children": clouds})

    # The near row: buildings standing on the street on both sides of the fall.
    sheet = Sheet(512)
    haze_rect = sheet.add(haze)
    # 2 x 64 pixels stretched to 80 x 40 units.
    children.append(sprite("Haze", tex + "Near", haze_rect, [0.5, 1], (0, city + 1), OPEN_AIR,
                           scale=[(2 * WALL + 30) * PPU / 2, 40 * PPU / 64]))
    near = []
    ground = bottom + 16  # the pavement's line, beside the giant face when the camera stops
    for side, roofs in ((-1, d["roofs"][0]), (1, d["roofs"][1])):
        edge = 11.0 + rng.uniform(0, 1.5)
        for j, roof in enumerate(roofs):
            width = rng.pick([6, 7, 8]) if j == 0 else WALL + 2 - edge
            width = int(round(width))
            colour = d["facades"][(j + (side > 0)) % len(d["facades"])]
            # Taller towards the walls: the outer ones reach up to where the city begins.
            reach = fall * (rng.uniform(0.42, 0.6) if j == 0 else rng.uniform(0.64, 0.72))
            storeys = max(4, int(reach / 16) * 4)
            x = side * (edge + width / 2)
            order = NEAR if j == 0 else NEAR_BACK
            lane = facade_tile(d, colour, LANE, rng, n=1)
            tile = sheet.add(stacked(lane, 4))
            gf = sheet.add(ground_floor(d, colour, width, rng))
            top_piece = sheet.add(roof_piece(d, roof, colour, width, rng))
            body_bottom = ground + 5
            name = "%s%d" % ("Left" if side < 0 else "Right", j)
            # A plain wall with a panel of windows on it: the wall is a shape, cheap to fill.
            near.append(rect_shape(name + "Wall", x, body_bottom + 2 * storeys, width, 4 * storeys, hexc(colour),
                                   order))
            # Two lanes of windows, each one picture of four storeys repeated up the wall.
            for k, at in enumerate((-0.25, 0.25)):
                near.append(sprite(name + "Windows%d" % k, tex + "Near", tile, [0.5, 0],
                                   (x + at * width, body_bottom), order + 1, scale=[1, storeys // 4],
                                   tiles=storeys // 4))
            near.append(sprite(name + "Street", tex + "Near", gf, [0.5, 0], (x, ground), order))
            near.append(sprite(name + "Roof", tex + "Near", top_piece, [0.5, 0],
                               (x, body_bottom + 4 * storeys - 1), order))
            # Signs, balconies and the like on the wall, passing by at the chain's pace.
            if j == 0:
                y = body_bottom + rng.uniform(30, 60)
                k = 0
                while y < body_bottom + 4 * storeys - 14:
                    kind = d["decor"][k % len(d["decor"])]
                    piece = sheet.add(decoration(d, kind, colour, rng))
                    near.append(sprite("%sDecor%d" % (name, k), tex + "Near", piece, [0.5, 0],
                                       (x - side * width * 0.18, y), order + 2))
                    k += 1
                    y += rng.uniform(70, 110) * (1 + fall / 2000)
            edge += width
    children.append({"name": "NearRow", "children": near})
    # The street: its two sides as pictures beside the face, the middle behind the face plain.
    scene = ground_scene(d, rng)
    side = 13 * PPU
    left = sheet.add(scene.crop(0, 0, side, scene.h))
    right = sheet.add(scene.crop(scene.w - side, 0, side, scene.h))
    children.append(rect_shape("StreetMiddle", 0, ground - 6, 2 * WALL - 24, 12, scene.colour_at(scene.w // 2, scene.h - 2),
                               STREET))
    children.append(sprite("StreetLeft", tex + "Near", left, [0, 0], (-WALL, ground - 12), STREET))
    children.append(sprite("StreetRight", tex + "Near", right, [1, 0], (WALL, ground - 12), STREET))

    # The level's own scenery pieces that this stage's background carries.
    if d.get("scenery"):
        children.append({"name": "Scenery", "children": [
            {"template": "templates/levels/scenery/" + name, "name": name} for name in d["scenery"]]})

    background = {"name": sid + "Background", "children": children}
    return {"far": far, "near": sheet.picture(), "material": material, "background": background}


def text(obj, depth=0):
    """JSON with one line an object, except objects with children, whose children nest."""
    pad = " " * depth
    if not isinstance(obj, dict) or "children" not in obj:
        return pad + json.dumps(obj, ensure_ascii=False, separators=(", ", ": "))
    head = {k: v for k, v in obj.items() if k != "children"}
    lines = [pad + json.dumps(head, ensure_ascii=False, separators=(", ", ": "))[:-1] + ', "children": [']
    lines.append(",\n".join(text(c, depth + 1) for c in obj["children"]))
    lines.append(pad + "]}")
    return "\n".join(lines) + ("\n" if depth == 0 else "")


def outputs(root):
    """Every file the tool writes: path -> bytes."""
    out = {}
    for d in DISTRICTS:
        sid = d["id"]
        made = district(d, bottom_of(root, sid))
        out["assets/sprites/stage/city/%sFar.png" % sid] = made["far"].png()
        out["assets/sprites/stage/city/%sNear.png" % sid] = made["near"].png()
        out["assets/materials/stage/city/%sFar.json" % sid] = text(made["material"]).encode()
        out["assets/templates/levels/%s/Background.json" % sid] = text(made["background"]).encode()
    return out


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    stale = []
    for path, data in sorted(outputs(root).items()):
        file = os.path.join(root, path)
        try:
            with open(file, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if same:
            continue
        if check:
            stale.append(path)
        else:
            os.makedirs(os.path.dirname(file), exist_ok=True)
            with open(file, "wb") as f:
                f.write(data)
            print("wrote " + path)
    if stale:
        print("stale, rerun tools/city/make_city.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
