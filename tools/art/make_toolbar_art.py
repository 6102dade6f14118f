#!/usr/bin/env python3
"""Draws the tool-bar strip's background ("ChildDialogCaption") and the reader tool bar's three
buttons (background music, system settings, author information; 21 x 20, four states each), and
writes the resource script fragment that names them. The outputs are committed; run this again
only to change them:
    python3 tools/art/make_toolbar_art.py

The buttons are the skin's raised parts (tools/art/make_skin_art.py) with a navy glyph, drawn on
the strip's own colours so their rounded corners blend into it."""
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skin_art as skin  # noqa: E402

OUT_DIR = os.path.join(skin.ROOT, 'resources', 'toolbar')
BAND_ROWS = 23
BUTTON_W, BUTTON_H = 21, 20
BUTTON_FIRST_ROW = 1            # the tool bars place their buttons at y = 1


def band_colour(row):
    """The strip: a soft gloss from near white into the face's light blue, a line at the foot."""
    if row == BAND_ROWS - 1:
        return skin.mix(skin.ARROW, skin.BTN, 0.5)
    top = skin.vgrad([(0, (250, 252, 255)), (1, skin.mix(skin.DLG, skin.WHITE, 0.35))], 0, 11)
    bottom = skin.vgrad([(0, skin.DLG), (1, skin.mix(skin.DLG, skin.ARROW, 0.45))], 11, 22)
    return top(0, row) if row < 11 else bottom(0, row)


def band_bitmap():
    skin.Canvas(8, BAND_ROWS, lambda x, y: band_colour(y)).save('ChildDialogCaption')


# Glyphs: shape factories taking the part's width, height and the pressed offset.

def note_glyph(w, h, d):
    """Two beamed quavers."""
    ox, oy = d[0] + 1.5, d[1]
    return skin.union(skin.disc(ox + 5, oy + 14.5, 2.3), skin.disc(ox + 13, oy + 13, 2.3),
                      skin.box(ox + 6.3, oy + 4.5, ox + 7.5, oy + 14.5),
                      skin.box(ox + 14.3, oy + 3, ox + 15.5, oy + 13),
                      skin.polygon([(ox + 6.3, oy + 4.5), (ox + 15.5, oy + 2.5),
                                    (ox + 15.5, oy + 5), (ox + 6.3, oy + 7)]))


def gear_glyph(w, h, d):
    """A cog of eight teeth around an open hub."""
    cx, cy = w / 2 + d[0], h / 2 + d[1]
    body = skin.disc(cx, cy, 5.2)
    hub = skin.disc(cx, cy, 2.2)

    def teeth(x, y):
        r = math.hypot(x - cx, y - cy)
        if r > 7.4:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 45
        return a < 13 or a > 32
    return lambda x, y: (body(x, y) or teeth(x, y)) and not hub(x, y)


def person_glyph(w, h, d):
    """Head and shoulders."""
    cx, oy = w / 2 + d[0], d[1]
    return skin.union(skin.disc(cx, oy + 6.5, 3.2),
                      skin.polygon([(cx - 6.5, oy + 17), (cx - 5.5, oy + 12.5), (cx - 2, oy + 10.5),
                                    (cx + 2, oy + 10.5), (cx + 5.5, oy + 12.5), (cx + 6.5, oy + 17)]))


BUTTONS = [('btnBkAudio', note_glyph), ('btnSysSettings', gear_glyph), ('btnAuthor', person_glyph)]


def buttons():
    background = lambda x, y: band_colour(min(BAND_ROWS - 1, BUTTON_FIRST_ROW + y))
    for name, glyph in BUTTONS:
        for state in 'UFDX':
            skin.raised_part(BUTTON_W, BUTTON_H, state, background, 3, glyph).save(name + state)


HEADER = """// The tool-bar strip's background and the reader tool bar's buttons. Written by
// tools/art/make_toolbar_art.py together with the bitmaps; change that script, not this file.
"""


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    skin.OUT_DIR = OUT_DIR
    band_bitmap()
    buttons()
    with open(os.path.join(OUT_DIR, 'ReaderToolBar.rc'), 'w', newline='\r\n') as f:
        f.write(HEADER)
        for name in skin.WRITTEN:
            f.write('%-28s BITMAP "resources/toolbar/%s.bmp"\n' % (name, name))


if __name__ == '__main__':
    main()
