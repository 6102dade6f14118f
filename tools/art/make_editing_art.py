#!/usr/bin/env python3
"""Draws the editing toolbar's buttons (four states each), the colour pickers' faces and arrow, and
the book type dialog's button and type picture, and writes the resource script that names them.
The strip's band and the background-music button are the tool-bar art both programs share
(make_toolbar_art.py); the script names them too. The outputs are committed; run this again only
to change them:
    python3 tools/art/make_editing_art.py

The looks follow the caption buttons (make_caption_art.py): navy glyphs on light-blue rounded
buttons, gold for hover, darker for pressed, grey for disabled."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_caption_art import (ROOT, NAVY, LOOKS, rect, union, minus, ring, disc, poly, coverage,
                              mix, write_bmp)

OUT_DIR = os.path.join(ROOT, 'resources', 'author', 'toolbar')
BAND = (189, 219, 255)      # the toolbar's band the buttons sit on


def lines(*ys, l=3, r=13):
    return union(*[rect(l, y, r, y + 1.2) for y in ys])


def page():
    return union(ring(3, 1, 13, 15), poly([(9, 1), (13, 5), (9, 5)]))


def plus(cx, cy, s=3):
    return union(rect(cx - s, cy - 0.7, cx + s, cy + 0.7), rect(cx - 0.7, cy - s, cx + 0.7, cy + s))


def picture():
    return union(ring(1, 3, 15, 13), poly([(2, 12), (6, 7), (9, 10), (11, 8), (14, 12)]),
                 disc(11, 6, 1.3))


def magnifier():
    return union(minus(disc(7, 7, 5), disc(7, 7, 3.5)), poly([(10, 11), (11, 10), (15, 14), (14, 15)]))


def arc(cx, cy, rad, keep):
    return lambda x, y: (minus(disc(cx, cy, rad), disc(cx, cy, rad - 1.6))(x, y) and keep(x, y))


LETTER_A = union(minus(poly([(2, 13), (8, 1), (14, 13)]), poly([(5.5, 13), (8, 6.5), (10.5, 13)])),
                 rect(5, 9, 11, 10.5))
# The outlined letter: the same shape drawn as its contour.
HOLLOW_A = union(minus(poly([(2, 13), (8, 1), (14, 13)]), poly([(3.8, 12), (8, 3.5), (12.2, 12)])),
                 ring(5.5, 8.5, 10.5, 10.8, 0.9))

GLYPHS = {
    'BkImage': picture(),
    'AddPage': union(minus(page(), rect(8, 8, 16, 16)), plus(12, 12)),
    'DelPage': union(minus(page(), rect(8, 8, 16, 16)), rect(9, 11.3, 15, 12.7)),
    'IndexEdit': union(lines(3, 6, 9, l=2, r=10), poly([(9, 15), (10, 12), (15, 7), (16, 8), (11, 13)])),
    'IndexCreate': union(lines(3, 6, 9, l=2, r=12), plus(12, 12)),
    'PageSettings': union(page(), lines(6, 9, 12, l=5, r=11)),
    'InsertText': union(page(), rect(5, 5, 11, 6.5), rect(7.3, 5, 8.7, 12)),
    'InsertImage': union(minus(picture(), rect(8, 8, 16, 16)), plus(12, 12)),
    'InsertFlash': poly([(9, 1), (3, 9), (7.5, 9), (6, 15), (13, 6), (8.5, 6), (11, 1)]),
    'Cut': union(minus(disc(4.5, 12, 2.6), disc(4.5, 12, 1.2)), minus(disc(11.5, 12, 2.6), disc(11.5, 12, 1.2)),
                 poly([(5, 10), (11, 1), (12, 2), (6.5, 10.5)]), poly([(11, 10), (5, 1), (4, 2), (9.5, 10.5)])),
    'Copy': union(ring(1, 1, 10, 12), minus(ring(6, 4, 15, 15), rect(6, 4, 10, 12))),
    'Paste': union(ring(2, 3, 14, 15), rect(5, 1, 11, 4.5), lines(8, 11, l=5, r=11)),
    'Undo': union(arc(9, 9, 5, lambda x, y: y < 9 or x > 9), poly([(1, 9), (7, 9), (4, 13)])),
    'Redo': union(arc(7, 9, 5, lambda x, y: y < 9 or x < 7), poly([(15, 9), (9, 9), (12, 13)])),
    'Find': magnifier(),
    'Replace': union(magnifier(), rect(1, 14, 7, 15.2)),
    'Bold': union(rect(3, 1, 6.5, 15), arc(8, 4.8, 4.2, lambda x, y: x >= 6), rect(5, 1, 8, 2.6),
                  rect(5, 7, 8, 8.6), arc(8.5, 10.8, 4.5, lambda x, y: x >= 6), rect(5, 13.6, 8.5, 15),
                  arc(8, 4.8, 3.6, lambda x, y: x >= 6), arc(8.5, 10.8, 3.9, lambda x, y: x >= 6)),
    'Italic': union(poly([(8, 1), (10.5, 1), (8, 15), (5.5, 15)]), rect(6, 1, 13, 2.3), rect(3, 13.7, 10, 15)),
    'Underline': union(rect(3.5, 1, 5.5, 9), rect(10.5, 1, 12.5, 9),
                       arc(8, 9, 4.5, lambda x, y: y >= 9), rect(2, 14, 14, 15.3)),
    'StrikeOut': union(arc(8, 4.8, 3.8, lambda x, y: not (y > 4.8 and x > 8)),
                       arc(8, 11.2, 3.8, lambda x, y: not (y < 11.2 and x < 8)), rect(1, 7.4, 15, 8.6)),
    'Middle': union(rect(2, 2, 14, 3.2), rect(4, 5.5, 12, 6.7), rect(2, 9, 14, 10.2), rect(4, 12.5, 12, 13.7)),
}
# Drawn by make_toolbar_art.py for both programs.
SHARED = ['btnBkAudio%s' % state for state in 'UFDX'] + ['ChildDialogCaption']
BUTTONS = ['BkImage', 'AddPage', 'DelPage', 'IndexEdit', 'IndexCreate', 'PageSettings',
           'InsertText', 'InsertImage', 'InsertFlash', 'Cut', 'Copy', 'Paste', 'Undo', 'Redo',
           'Find', 'Replace', 'Bold', 'Italic', 'Underline', 'StrikeOut', 'Middle']


def rounded(w, h, r):
    def inside(x, y):
        if not (0.5 <= x < w - 0.5 and 0.5 <= y < h - 0.5):
            return False
        cx = min(max(x, r + 0.5), w - r - 0.5)
        cy = min(max(y, r + 0.5), h - r - 0.5)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def draw(w, h, state, glyph, gx, gy, background=BAND, radius=3):
    top, bottom, outline, ink, shift = LOOKS[state]
    body = rounded(w, h, radius)
    inner = lambda x, y: body(x - 1, y - 1) and body(x + 1, y + 1)
    px = []
    for y in range(h):
        row = []
        for x in range(w):
            c = mix(background, outline, coverage(body, x, y))
            c = mix(c, mix(top, bottom, y / max(1, h - 1)), coverage(inner, x, y))
            if glyph:
                c = mix(c, ink, coverage(glyph, x, y, gx + shift, gy + shift))
            row.append(c)
        px.append(row)
    return px


def shrink(glyph, s):
    return lambda x, y: glyph(x / s, y / s)


def main():
    script = ['// Written by tools/art/make_toolbar_art.py: the editing toolbar and the book type dialog.']

    def emit(name, px):
        write_bmp(os.path.join(OUT_DIR, name + '.bmp'), px)
        script.append('%s BITMAP "toolbar/%s.bmp"' % (name, name))

    for name in BUTTONS:
        for state in 'UFDX':
            emit('btn%s%s' % (name, state), draw(21, 20, state, GLYPHS[name], 2.5, 2))
    # Colour pickers: the letter stands in the top 13 rows, the colour bar below it.
    for name, glyph in (('TextColor', LETTER_A), ('TextOutColor', HOLLOW_A)):
        for state in 'UFDX':
            emit('btn%s%s' % (name, state), draw(22, 20, state, shrink(glyph, 0.8), 4.5, 1))
    arrow = poly([(3, 8), (9, 8), (6, 12)])
    for state in 'UFDX':
        emit('btnArrow%s' % state, draw(12, 20, state, arrow, 0, 0))
    for name in SHARED:
        script.append('%s BITMAP "resources/toolbar/%s.bmp"' % (name, name))
    # Book type dialog: a tall button and the book picture.
    for state in 'UFDX':
        emit('btnseltype%s' % state, draw(53, 56, state, None, 0, 0, background=(255, 255, 255), radius=5))
    # An open book: two cream pages with ruled lines, navy edges, on the button's own blue.
    pages = union(poly([(2, 4), (14, 6), (14, 24), (2, 22)]), poly([(27, 4), (15, 6), (15, 24), (27, 22)]))
    edges = union(minus(pages, union(poly([(3.5, 5.6), (13.2, 7.3), (13.2, 22.4), (3.5, 20.6)]),
                                     poly([(25.5, 5.6), (15.8, 7.3), (15.8, 22.4), (25.5, 20.6)]))),
                  rect(14, 6, 15, 24))
    ruled = union(*[poly([(5, y), (12, y + 1.2), (12, y + 2), (5, y + 0.8)]) for y in (9, 12.5, 16)],
                  *[poly([(24, y), (17, y + 1.2), (17, y + 2), (24, y + 0.8)]) for y in (9, 12.5, 16)])
    icon = []
    for y in range(26):
        row = []
        for x in range(29):
            c = mix((206, 224, 244), (255, 250, 232), coverage(pages, x, y))
            c = mix(c, (120, 150, 200), coverage(ruled, x, y))
            row.append(mix(c, NAVY, coverage(edges, x, y)))
        icon.append(row)
    emit('booktypeicon', icon)
    with open(os.path.join(ROOT, 'resources', 'author', 'ToolBarArt.rc'), 'w') as f:
        f.write('\n'.join(script) + '\n')


if __name__ == '__main__':
    main()
