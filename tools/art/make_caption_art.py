#!/usr/bin/env python3
"""Draws the authoring main window's caption tool-bar buttons (eight commands, four states each,
22 x 22) and the icons of its caption-icon menu (16 x 16), and writes the resource script that
names the buttons. The outputs are committed; run this again only to change them:
    python3 tools/art/make_caption_art.py

Each command has one glyph drawn in the skin's navy on a light-blue rounded button: gold for
hover, darker and shifted by a pixel for pressed, grey for disabled."""
import os, struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CAPTION_DIR = os.path.join(ROOT, 'resources', 'author', 'caption')
MENU_DIR = os.path.join(ROOT, 'resources', 'author', 'menu')

NAVY = (0, 20, 107)
CAPTION = (148, 182, 222)       # the caption band the buttons sit on
LOOKS = {  # state: (fill top, fill bottom, outline, glyph, shift)
    'U': ((236, 244, 252), (190, 212, 238), (110, 140, 180), NAVY, 0),
    'F': ((255, 244, 200), (240, 200, 110), (170, 130, 50), NAVY, 0),
    'D': ((170, 196, 228), (130, 160, 204), (80, 100, 140), (0, 10, 70), 1),
    'X': ((225, 225, 225), (200, 200, 200), (160, 160, 160), (150, 150, 150), 0),
}


def rect(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def ring(l, t, r, b, w=1.2):
    return minus(rect(l, t, r, b), rect(l + w, t + w, r - w, b - w))


def disc(cx, cy, rad):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def poly(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                c = not c
        return c
    return inside


# Glyphs on a 16 x 16 field.
def page():
    return union(ring(3, 1, 13, 15), poly([(9, 1), (13, 5), (9, 5)]))


def folder():
    return union(rect(1, 4, 7, 6), ring(1, 5, 15, 14), poly([(3, 8), (16, 8), (13, 14), (1, 14)]))


def disk():
    return union(ring(2, 2, 14, 14), rect(5, 2, 11, 6), rect(5, 9, 11, 14))


def pencil():
    return poly([(9, 15), (10, 12), (15, 7), (16, 8), (11, 13)])


GLYPHS = {
    'new': union(page(), rect(6, 8, 11, 9), rect(6, 11, 11, 12)),
    'open': folder(),
    'save': disk(),
    'saveas': union(minus(disk(), rect(8, 8, 16, 16)), pencil()),
    'savease': union(minus(disk(), rect(8, 8, 16, 16)),
                     minus(disc(12.5, 12.5, 3.6), disc(12.5, 12.5, 2.3)), rect(9, 12, 16, 13)),
    'author': union(disc(8, 5, 3), poly([(2, 15), (3, 10), (8, 8.5), (13, 10), (14, 15)])),
    'home': union(poly([(1, 8), (8, 1.5), (15, 8)]), rect(3, 8, 13, 15)),
    # A question mark: the upper ring with its lower left open, the stem and the dot.
    'help': union(minus(minus(disc(8, 6, 4.5), disc(8, 6, 2.8)), rect(3, 6, 8, 11)),
                  rect(7, 9, 9, 12), disc(8, 14, 1.1)),
    'exit': union(ring(2, 1, 10, 15), poly([(9, 8), (13, 4.5), (13, 6.5), (16, 6.5), (16, 9.5),
                                            (13, 9.5), (13, 11.5)])),
}


def coverage(shape, x, y, ox=0.0, oy=0.0, ss=4):
    hits = 0
    for i in range(ss):
        for j in range(ss):
            if shape(x + (i + 0.5) / ss - ox, y + (j + 0.5) / ss - oy):
                hits += 1
    return hits / (ss * ss)


def mix(a, b, t):
    return tuple(int(round(a[k] + (b[k] - a[k]) * t)) for k in range(3))


def button(glyph, state):
    top, bottom, outline, ink, shift = LOOKS[state]
    px = []
    body = lambda x, y: 0.5 <= x < 21.5 and 0.5 <= y < 21.5 and not (
        (x < 2.5 or x >= 19.5) and (y < 2.5 or y >= 19.5) and
        min((x - 2.5) ** 2, (x - 19.5) ** 2) + min((y - 2.5) ** 2, (y - 19.5) ** 2) > 4)
    inner = lambda x, y: body(x - 1, y - 1) and body(x + 1, y + 1)
    for y in range(22):
        row = []
        for x in range(22):
            c = CAPTION
            c = mix(c, outline, coverage(body, x, y))
            c = mix(c, mix(top, bottom, y / 21), coverage(inner, x, y))
            c = mix(c, ink, coverage(glyph, x, y, 3 + shift, 3 + shift))
            row.append(c)
        px.append(row)
    return px


def write_bmp(path, px):
    h, w = len(px), len(px[0])
    stride = (w * 3 + 3) & ~3
    data = b''.join(bytes(v for (r, g, b) in row for v in (b, g, r)) + b'\0' * (stride - w * 3)
                    for row in reversed(px))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def write_icon(path, glyph):
    size = 16
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            a = coverage(glyph, x, y)
            if a > 0:
                px[y][x] = NAVY + (int(round(255 * a)),)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    andm = bytearray()
    for row in reversed(px):
        bits = bytearray(4)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        andm += bits
    image = header + xor + bytes(andm)
    with open(path, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1))
        f.write(struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 22))
        f.write(image)


def main():
    lines = ['// Written by tools/art/make_caption_art.py: the caption tool-bar buttons of the main window.']
    for name in ('new', 'open', 'save', 'saveas', 'savease', 'author', 'home', 'help'):
        for state in 'UFDX':
            resource = 'ICON_%s%s' % (name.upper(), state)
            write_bmp(os.path.join(CAPTION_DIR, resource + '.bmp'), button(GLYPHS[name], state))
            lines.append('%s BITMAP "caption/%s.bmp"' % (resource, resource))
    with open(os.path.join(ROOT, 'resources', 'author', 'CaptionIcons.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    for name in ('new', 'open', 'save', 'saveas', 'savease', 'author', 'home', 'help', 'exit'):
        write_icon(os.path.join(MENU_DIR, name + '.ico'), GLYPHS[name])


if __name__ == '__main__':
    main()
