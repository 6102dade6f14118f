#!/usr/bin/env python3
"""Draws the bitmaps of the section tabs and the navigation bar: the tab strip's background
"TabTitleLeft" (55 x 23), the tab states "btnDirect" (55 x 23, disabled 40 x 18), the four arrow
buttons (35 x 38 each state) and the page-number button "btnPageNum" (35 x 38), and writes the
resource script that names them. The outputs are committed; run this again only to change them:
    python3 tools/art/make_navigation_art.py

They follow the skin's light-blue look: rounded bodies with a vertical gradient, gold for hover,
a deeper blue for pressed and grey for disabled. The page-number button is two-toned so its two
text lines read in both looks: a dark band under the light section name and a light band under
the dark page number; hover and pressed swap the bands."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_caption_art import coverage, mix, poly, rect, union, write_bmp  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, 'resources', 'author', 'navigation')

WHITE = (255, 255, 255)
STRIP = (189, 219, 255)
NAVY = (16, 65, 140)
ARROW_LOOKS = {  # state: (fill top, fill bottom, outline, glyph)
    'U': ((246, 250, 255), (196, 220, 248), (120, 160, 214), NAVY),
    'F': ((255, 246, 210), (244, 206, 120), (186, 142, 60), NAVY),
    'D': ((176, 204, 240), (126, 166, 222), (70, 104, 160), (4, 36, 96)),
    'X': ((232, 232, 232), (206, 206, 206), (166, 166, 166), (150, 150, 150)),
}
# Page-number button: (upper band top, upper band bottom, lower band top, lower band bottom, outline)
PAGE_LOOKS = {
    'U': ((46, 98, 170), (22, 66, 136), (232, 242, 254), (200, 222, 250), (20, 56, 118)),
    'F': ((255, 250, 232), (250, 232, 180), (64, 140, 214), (30, 100, 186), (186, 142, 60)),
    'D': ((238, 246, 255), (214, 230, 252), (22, 90, 176), (8, 60, 140), (8, 44, 110)),
    'X': ((170, 170, 170), (150, 150, 150), (226, 226, 226), (206, 206, 206), (140, 140, 140)),
}
TAB_LOOKS = {  # state: (fill top, fill bottom, outline)
    'U': ((236, 244, 255), (178, 208, 246), (110, 150, 208)),
    'F': ((255, 248, 220), (246, 214, 136), (186, 142, 60)),
    'D': ((255, 255, 255), (226, 238, 255), (96, 136, 198)),
    'X': ((228, 228, 228), (200, 200, 200), (160, 160, 160)),
}


def rounded(w, h, radius, top_only=False):
    """A body filling w x h with corners of that radius (only the upper ones for a tab)."""
    def inside(x, y):
        if not (0 <= x < w and 0 <= y < h):
            return False
        cx = radius if x < radius else (w - radius if x >= w - radius else None)
        if top_only:
            cy = radius if y < radius else None
        else:
            cy = radius if y < radius else (h - radius if y >= h - radius else None)
        if cx is None or cy is None:
            return True
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def inset(shape, d):
    return lambda x, y: shape(x - d, y - d) and shape(x + d, y + d) and \
        shape(x - d, y + d) and shape(x + d, y - d)


def paint(w, h, back, layers):
    """Each layer is (shape, colour function of the row)."""
    px = []
    for y in range(h):
        row = []
        for x in range(w):
            c = back
            for shape, colour in layers:
                a = coverage(shape, x, y)
                if a:
                    c = mix(c, colour(y), a)
            row.append(c)
        px.append(row)
    return px


def gradient(top, bottom, y0, y1):
    return lambda y: mix(top, bottom, min(max((y - y0) / max(y1 - y0, 1), 0.0), 1.0))


def triangle(pointing_left, x0, cx, cy, size):
    tip = x0 if pointing_left else x0 + size
    base = x0 + size if pointing_left else x0
    return poly([(tip, cy), (base, cy - size), (base, cy + size)])


def arrow_glyph(pointing_left, double, w, h):
    cy = h / 2
    if not double:
        return triangle(pointing_left, w / 2 - 3.5, w / 2, cy, 7)
    return union(triangle(pointing_left, w / 2 - 7, w / 2, cy, 6.5),
                 triangle(pointing_left, w / 2, w / 2, cy, 6.5))


def arrow_button(pointing_left, double, state):
    w, h = 35, 38
    top, bottom, outline, ink = ARROW_LOOKS[state]
    body = rounded(w, h, 6)
    inner = inset(body, 1)
    return paint(w, h, WHITE, [
        (body, lambda y: outline),
        (inner, gradient(top, bottom, 0, h)),
        (arrow_glyph(pointing_left, double, w, h), lambda y: ink),
    ])


def page_button(state):
    w, h = 35, 38
    upper_top, upper_bottom, lower_top, lower_bottom, outline = PAGE_LOOKS[state]
    body = rounded(w, h, 5)
    inner = inset(body, 1)
    upper = lambda x, y: inner(x, y) and y < 18
    lower = lambda x, y: inner(x, y) and y >= 18
    return paint(w, h, WHITE, [
        (body, lambda y: outline),
        (upper, gradient(upper_top, upper_bottom, 0, 18)),
        (lower, gradient(lower_top, lower_bottom, 18, h)),
    ])


def tab(state, w, h):
    top, bottom, outline = TAB_LOOKS[state]
    body = rounded(w, h + 4, 5, top_only=True)
    inner = inset(body, 1)
    return paint(w, h, STRIP, [
        (body, lambda y: outline),
        (inner, gradient(top, bottom, 0, h)),
    ])


def strip():
    w, h = 55, 23
    base = gradient((214, 234, 255), STRIP, 0, h - 2)
    return paint(w, h, STRIP, [
        (rect(0, 0, w, h - 1), base),
        (rect(0, h - 1, w, h), lambda y: (120, 160, 214)),
    ])


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    images = {'TabTitleLeft': strip()}
    for state in 'UFD':
        images['btnDirect' + state] = tab(state, 55, 23)
    images['btnDirectX'] = tab('X', 40, 18)
    arrows = {'btnFPrePage': (True, True), 'btnPrePage': (True, False),
              'btnNextPage': (False, False), 'btnFNextPage': (False, True)}
    for name, (left, double) in arrows.items():
        for state in 'UFDX':
            images[name + state] = arrow_button(left, double, state)
    for state in 'UFDX':
        images['btnPageNum' + state] = page_button(state)
    lines = ['// Written by tools/art/make_navigation_art.py: the section tabs and the navigation bar.']
    for name, px in images.items():
        write_bmp(os.path.join(OUT_DIR, name + '.bmp'), px)
        lines.append('%s BITMAP "resources/author/navigation/%s.bmp"' % (name.upper(), name))
    with open(os.path.join(ROOT, 'resources', 'author', 'Navigation.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
