#!/usr/bin/env python3
"""Draws the music-box animation's ten pictures (8-bit palette BMP) into resources/author/anim/.
Run again only to change the art; the pictures are kept in the repository."""
import collections
import math
import os
import random
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "author", "anim")


def save(name, width, height, pixel):
    # Palette pictures: the art has a few hundred colours at most, and every e-book carries
    # these bytes. A colour beyond the 256 most used takes the nearest of them.
    rows = [[tuple(max(0, min(255, int(c))) for c in pixel(x, y)) for x in range(width)]
            for y in range(height - 1, -1, -1)]  # bottom-up
    used = collections.Counter(color for row in rows for color in row)
    palette = [color for color, _ in used.most_common(256)]
    index = {color: i for i, color in enumerate(palette)}
    for color in used:
        if color not in index:
            index[color] = min(range(len(palette)),
                               key=lambda i: sum((a - b) ** 2 for a, b in zip(color, palette[i])))
    stride = (width + 3) & ~3
    data = b"".join(bytes(index[color] for color in row) + b"\0" * (stride - width) for row in rows)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835,
                       len(palette), 0)
    with open(os.path.join(OUT, name + ".bmp"), "wb") as f:
        f.write(header + info + table + data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def petal(inner, outer):
    def pixel(x, y):
        d = math.hypot(x - 32, y - 32) / 32
        if d > 1:
            return (0, 0, 0)
        return mix(inner, outer, d)
    return pixel


def background(top, bottom, stripe):
    def pixel(x, y):
        base = mix(top, bottom, y / 63)
        if (x + y) % 16 < 2:
            return mix(base, stripe, 0.35)
        return base
    return pixel


def banner(fill, edge):
    def pixel(x, y):
        if x < 3 or y < 3 or x > 60 or y > 60:
            return edge
        return mix(fill, edge, abs(y - 32) / 64)
    return pixel


def sunset(x, y):
    w, h = 400, 300
    sky = mix((255, 170, 80), (90, 40, 120), y / h)
    if math.hypot(x - 280, y - 150) < 36:
        sky = (255, 230, 140)
    hill = 190 + 25 * math.sin(x / 45) + 12 * math.sin(x / 17)
    if y > hill:
        return mix((60, 30, 60), (20, 10, 30), (y - hill) / (h - hill + 1))
    return sky


def sea(x, y):
    w, h = 400, 293
    if y < 140:
        return mix((120, 180, 240), (210, 235, 255), y / 140)
    wave = 6 * math.sin(x / 12 + y / 5)
    color = mix((30, 110, 180), (10, 50, 110), (y - 140) / (h - 140))
    if (y + wave) % 18 < 2:
        color = mix(color, (230, 240, 255), 0.5)
    # a sail above the horizon
    if 100 < y < 140 and 150 < x < 150 + (y - 100) * 1.1:
        color = (250, 250, 245)
    return color


def mountains(x, y):
    w, h = 399, 314
    sky = mix((160, 200, 255), (235, 245, 255), y / h)
    peak = 110 + 60 * abs(((x % 160) - 80) / 80)
    if y > 230:
        return mix((90, 170, 70), (40, 110, 40), (y - 230) / (h - 230))
    if y > peak:
        if y < peak + 18:
            return (245, 248, 255)
        return mix((120, 110, 120), (80, 75, 90), (y - peak) / 120)
    return sky


STARS = None


def night(x, y):
    global STARS
    if STARS is None:
        rng = random.Random(7)
        STARS = {(rng.randrange(400), rng.randrange(220)) for _ in range(160)}
    color = mix((10, 15, 50), (40, 30, 90), y / 300)
    if (x, y) in STARS:
        color = (255, 255, 230)
    if math.hypot(x - 90, y - 80) < 30 and math.hypot(x - 102, y - 72) >= 26:
        color = (250, 240, 200)
    if y > 250 - 10 * math.sin(x / 30):
        color = (15, 20, 25)
    return color


def main():
    os.makedirs(OUT, exist_ok=True)
    save("IDB_MY_STARQUAD", 64, 64, petal((255, 240, 120), (230, 120, 20)))
    save("IDB_MY_BKGND1", 64, 64, background((20, 40, 110), (60, 120, 200), (150, 200, 255)))
    save("IDB_MY_GREENRECT", 64, 64, banner((110, 200, 90), (30, 110, 40)))
    save("IDB_MY_INVSTARQUAD", 64, 64, petal((255, 200, 240), (200, 40, 140)))
    save("IDB_MY_BKGND2", 64, 64, background((90, 20, 60), (170, 70, 110), (255, 170, 200)))
    save("IDB_MY_ORANGERECT", 64, 64, banner((255, 170, 60), (180, 80, 10)))
    save("IDB_MY_MY1", 400, 300, sunset)
    save("IDB_MY_MY2", 400, 293, sea)
    save("IDB_MY_MY3", 399, 314, mountains)
    save("IDB_MY_MY4", 400, 300, night)
    return 0


if __name__ == "__main__":
    sys.exit(main())
