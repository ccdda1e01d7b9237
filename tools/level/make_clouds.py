#!/usr/bin/env python3
"""The stages' scrolling cloud layer: a picture that repeats seamlessly from left to right.

Writes assets/sprites/stage/Clouds.png: soft white puffs on a clear ground, each puff wrapped
around the picture's width so the texture can be shifted without a seam.

Usage: tools/level/make_clouds.py [--check] [ROOT]   (--check: fail when the committed file differs)
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 256, 128
# Puffs: centre x, centre y (pixels from the top), radius x, radius y, opacity.
PUFFS = [
    (30, 40, 34, 16, 0.85), (62, 34, 24, 14, 0.8), (140, 88, 40, 18, 0.75), (176, 80, 26, 14, 0.8),
    (226, 30, 30, 12, 0.7), (250, 104, 28, 12, 0.65), (96, 110, 22, 9, 0.6),
]


def alpha_at(x, y):
    a = 0.0
    for cx, cy, rx, ry, o in PUFFS:
        for shift in (-WIDTH, 0, WIDTH):
            d = ((x - cx - shift) / rx) ** 2 + ((y - cy) / ry) ** 2
            if d < 1:
                a = max(a, o * (1 - d) ** 0.6)
    return a


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture():
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            row += [255, 255, 255, int(round(255 * alpha_at(x + 0.5, y + 0.5)))]
        rows.append(row)
    return png(WIDTH, HEIGHT, rows)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    path = os.path.join(root, "assets/sprites/stage/Clouds.png")
    data = picture()
    if check:
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            print("%s is stale: run tools/level/make_clouds.py" % path, file=sys.stderr)
            return 1
        print("clouds up to date")
        return 0
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
