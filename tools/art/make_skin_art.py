#!/usr/bin/env python3
"""Draws the bitmaps of the skin face (caption, caption boxes, buttons, check and radio glyphs,
scroll-bar and slider parts, combo arrow, tool-bar strip, menu selection) and writes the resource
script fragments that name them. The outputs are committed; run this again only to change them:
    python3 tools/art/make_skin_art.py

One look throughout: light blue surfaces with a soft gloss, muted navy outlines, warm gold for
hover, a darker inverted gradient for pressed, grey for disabled. Every colour is taken from, or
mixed between, the colours of the default face, so the bitmaps sit on the surfaces the controls
paint with those colours. Shapes are anti-aliased against the colour they will be drawn on; images
drawn with a transparent colour keep a magenta key outside their shape."""
import math, os, struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, 'resources', 'skin')


def rgb(colorref):
    """A COLORREF of the face (0x00BBGGRR) as (r, g, b)."""
    return (colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# Colours of the default face that the bitmaps sit on or echo.
DLG = rgb(0xF6E0CF)            # dialog, slider background
WHITE = (255, 255, 255)
BTN = rgb(0xBD9273)            # steel blue of buttons and frames
ARROW = rgb(0xE7B28C)          # light blue of arrows and edit frames
DIALOG_TL = rgb(0xF5BE94)
DIALOG_BR = rgb(0xF8D1B3)
ACTIVE_BORDER = rgb(0x8C3B00)
SCROLL_DARK = rgb(0x8C6652)    # scroll-bar bottom-right: the outline of small parts
SCROLL_TRACK = rgb(0xC69673)   # scroll-bar track
SCROLL_BLUE = rgb(0xAE5700)
SCROLL_PAGE = rgb(0xE69D4D)
GOLD = rgb(0x63AAC6)           # button focus / select
GOLD_LIGHT = rgb(0x84E3FF)     # menu selection
COMBO = rgb(0xFFF3EF)          # combo field
GRAY = rgb(0x908982)
GRAY_BORDER = rgb(0x8D8782)
GRAY_TEXT = rgb(0xAAA499)
NAVY = rgb(0x6B1400)           # caption text

OUTLINE = mix(SCROLL_DARK, ACTIVE_BORDER, 0.35)
GLYPH = mix(ACTIVE_BORDER, NAVY, 0.4)
PALE = mix(DLG, WHITE, 0.55)
KEY = (255, 0, 255)            # transparent colour of images drawn through a mask

WRITTEN = []                   # names of the bitmaps written, for the resource scripts


class Canvas:
    """An RGB image with a coverage mask of everything painted on it."""

    def __init__(self, w, h, background=WHITE):
        self.w, self.h = w, h
        self.px = [[tuple(background(x, y)) if callable(background) else tuple(background)
                    for x in range(w)] for y in range(h)]
        self.cover = [[0.0] * w for _ in range(h)]

    def paint(self, inside, colour, alpha=1.0, ss=5):
        """Blends `colour` (a tuple or f(x, y)) over every pixel by the share of its area
        for which inside(x, y) holds, sampled on an ss x ss grid."""
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for j in range(ss):
                    for i in range(ss):
                        if inside(x + (i + 0.5) / ss, y + (j + 0.5) / ss):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (ss * ss)
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                self.px[y][x] = mix(self.px[y][x], c, a)
                self.cover[y][x] = 1 - (1 - self.cover[y][x]) * (1 - a)

    def keyed(self, key=KEY):
        """Puts the transparent key on every pixel that nothing was painted on."""
        for y in range(self.h):
            for x in range(self.w):
                if self.cover[y][x] == 0:
                    self.px[y][x] = key
        return self

    def transposed(self):
        t = Canvas(self.h, self.w)
        t.px = [[self.px[x][y] for x in range(self.h)] for y in range(self.w)]
        t.cover = [[self.cover[x][y] for x in range(self.h)] for y in range(self.w)]
        return t

    def save(self, name):
        """A 24-bit bottom-up BMP, the format the resource compiler embeds as it is."""
        row_size = (self.w * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.px):
            line = bytearray()
            for (r, g, b) in row:
                line += bytes((clamp(b), clamp(g), clamp(r)))
            line += bytes(row_size - len(line))
            data += line
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data),
                           2835, 2835, 0, 0)
        with open(os.path.join(OUT_DIR, name + '.bmp'), 'wb') as f:
            f.write(header + info + data)
        WRITTEN.append(name)


def clamp(v):
    return max(0, min(255, int(round(v))))


# Shapes: predicates on continuous coordinates (pixel (x, y) covers [x, x+1) x [y, y+1)).

def rounded_rect(l, t, r, b, rad):
    def inside(x, y):
        if not (l <= x < r and t <= y < b):
            return False
        cx = min(max(x, l + rad), r - rad)
        cy = min(max(y, t + rad), b - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
    return inside


def ring(l, t, r, b, rad, width=1.0):
    outer = rounded_rect(l, t, r, b, rad)
    inner = rounded_rect(l + width, t + width, r - width, b - width, max(0.0, rad - width))
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, rad):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def segment(x0, y0, x1, y1, width):
    """A thick line with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def box(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def vgrad(stops, top, bottom):
    """Vertical gradient through (position 0..1, colour) stops between rows top and bottom."""
    def colour(x, y):
        f = 0.0 if bottom <= top else min(1.0, max(0.0, (y - top) / (bottom - top)))
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if f <= p1:
                return mix(c0, c1, 0 if p1 == p0 else (f - p0) / (p1 - p0))
        return stops[-1][1]
    return colour


# Looks of the four states of a raised part: outline, gradient stops, gloss.

STATE_LOOK = {
    'U': dict(outline=OUTLINE, fill=[(0, WHITE), (0.45, PALE), (1, mix(DLG, ARROW, 0.35))],
              glyph=GLYPH),
    'F': dict(outline=mix(GOLD, OUTLINE, 0.35),
              fill=[(0, (255, 253, 244)), (0.45, mix(WHITE, GOLD_LIGHT, 0.35)), (1, GOLD_LIGHT)],
              glyph=GLYPH),
    'D': dict(outline=mix(OUTLINE, ACTIVE_BORDER, 0.3),
              fill=[(0, mix(ARROW, DLG, 0.35)), (0.6, DLG), (1, PALE)], glyph=NAVY),
    'X': dict(outline=mix(GRAY_BORDER, WHITE, 0.3),
              fill=[(0, (244, 245, 246)), (1, (222, 225, 229))], glyph=mix(GRAY_TEXT, WHITE, 0.1)),
}


def raised_part(w, h, state, background, rad, glyph=None, shift=None):
    """A rounded part in the look of its state, with an optional glyph (a shape factory taking
    the part's width, height and a (dx, dy) offset)."""
    look = STATE_LOOK[state]
    c = Canvas(w, h, background)
    c.paint(rounded_rect(0, 0, w, h, rad), look['outline'])
    c.paint(rounded_rect(1, 1, w - 1, h - 1, max(0.0, rad - 1)), vgrad(look['fill'], 1, h - 1))
    if state in ('U', 'F'):
        c.paint(box(1.5, 1, w - 1.5, 2), WHITE, 0.7)        # a thin light rim under the top edge
    if glyph:
        d = shift if shift is not None else ((1, 1) if state == 'D' else (0, 0))
        c.paint(glyph(w, h, d), look['glyph'])
    return c


def triangle(direction):
    """An arrow head pointing up, down, left or right, centred in the part."""
    def shape(w, h, d):
        cx, cy = w / 2 + d[0], h / 2 + d[1]
        s = min(w, h) * 0.27
        pts = {'up': [(cx - s, cy + s / 2), (cx + s, cy + s / 2), (cx, cy - s / 2 - 0.5)],
               'down': [(cx - s, cy - s / 2), (cx + s, cy - s / 2), (cx, cy + s / 2 + 0.5)],
               'left': [(cx + s / 2, cy - s), (cx + s / 2, cy + s), (cx - s / 2 - 0.5, cy)],
               'right': [(cx - s / 2, cy - s), (cx - s / 2, cy + s), (cx + s / 2 + 0.5, cy)]}
        return polygon(pts[direction])
    return shape


# The caption: a two-part gloss from near white to the face's light blue; the caption boxes,
# the caption icon and the tool-bar strip blend their edges into the rows they are drawn on.

CAPTION_ROWS = 28


def caption_colour(row):
    top = vgrad([(0, (246, 250, 255)), (1, mix(DLG, WHITE, 0.15))], 0, 13)
    bottom = vgrad([(0, mix(DLG, DIALOG_BR, 0.6)), (1, mix(DIALOG_TL, ARROW, 0.35))], 14, 26)
    if row == CAPTION_ROWS - 1:
        return mix(ARROW, BTN, 0.5)                          # the line between caption and body
    return top(0, row) if row < 14 else bottom(0, row)


def on_caption(first_row):
    """Background of an image whose row 0 lands on caption row `first_row`."""
    return lambda x, y: caption_colour(min(CAPTION_ROWS - 1, first_row + y))


def caption_bitmap():
    c = Canvas(1, CAPTION_ROWS, lambda x, y: caption_colour(y))
    c.save('IDB_BITMAP_CAPTION')


# Caption boxes: blue glossy buttons with white glyphs (18 x 18; most disabled ones 15 x 15).
# The frame draws them at window y = 4, on caption row 3.

BOX_FIRST_ROW = 3
BOX_LOOK = {
    'U': dict(outline=ACTIVE_BORDER, fill=[(0, mix(ARROW, WHITE, 0.3)), (0.5, ARROW),
                                           (0.51, mix(ARROW, SCROLL_BLUE, 0.45)),
                                           (1, mix(ARROW, SCROLL_BLUE, 0.2))]),
    'F': dict(outline=ACTIVE_BORDER, fill=[(0, mix(ARROW, WHITE, 0.55)), (0.5, mix(ARROW, WHITE, 0.25)),
                                           (0.51, mix(ARROW, SCROLL_PAGE, 0.4)),
                                           (1, mix(ARROW, WHITE, 0.3))]),
    'D': dict(outline=mix(ACTIVE_BORDER, NAVY, 0.5),
              fill=[(0, mix(SCROLL_BLUE, ACTIVE_BORDER, 0.5)), (1, mix(SCROLL_PAGE, ARROW, 0.3))]),
    'X': dict(outline=GRAY_BORDER, fill=[(0, (222, 225, 229)), (1, mix(GRAY, WHITE, 0.45))]),
}


def close_glyph(s, d):
    a, b = s * 0.3, s * 0.7
    return union(segment(a + d[0], a + d[1], b + d[0], b + d[1], s * 0.15),
                 segment(b + d[0], a + d[1], a + d[0], b + d[1], s * 0.15))


def max_glyph(s, d):
    l, t, r, b = s * 0.26 + d[0], s * 0.27 + d[1], s * 0.74 + d[0], s * 0.72 + d[1]
    return union(box(l, t, r, t + max(2.0, s * 0.13)), box(l, t, l + 1.1, b), box(r - 1.1, t, r, b),
                 box(l, b - 1.1, r, b))


def min_glyph(s, d):
    return box(s * 0.28 + d[0], s * 0.62 + d[1], s * 0.72 + d[0], s * 0.62 + max(2.0, s * 0.12) + d[1])


def restore_glyph(s, d):
    def frame(l, t, r, b):
        return union(box(l, t, r, t + 2), box(l, t, l + 1, b), box(r - 1, t, r, b), box(l, b - 1, r, b))
    u = s / 18.0
    back = frame(7 * u + d[0], 4 * u + d[1], 14 * u + d[0], 10 * u + d[1])
    front = frame(4 * u + d[0], 8 * u + d[1], 11 * u + d[0], 14 * u + d[1])
    front_area = box(4 * u + d[0], 8 * u + d[1], 11 * u + d[0], 14 * u + d[1])
    return lambda x, y: front(x, y) or (back(x, y) and not front_area(x, y))


def help_glyph(s, d):
    u = s / 18.0
    cx, cy, rad = 9 * u + d[0], 7 * u + d[1], 2.6 * u
    arc = [(cx + rad * math.cos(a), cy + rad * math.sin(a))
           for a in [math.pi * (1.0 + k / 8.0) for k in range(0, 11)]]
    stem = arc + [(cx, cy + rad + 0.8 * u), (cx, cy + rad + 1.8 * u)]
    return union(polyline(stem, 1.7 * u), disc(cx, 14.0 * u + d[1], 1.05 * u))


def caption_box(name, glyph, state, size):
    look = BOX_LOOK[state]
    c = Canvas(size, size, on_caption(BOX_FIRST_ROW))
    c.paint(rounded_rect(0, 0, size, size, 3), look['outline'])
    c.paint(rounded_rect(1, 1, size - 1, size - 1, 2), vgrad(look['fill'], 1, size - 1))
    if state == 'F':
        c.paint(ring(1, 1, size - 1, size - 1, 2), GOLD_LIGHT, 0.9)
    elif state == 'U':
        c.paint(box(2, 1, size - 2, 2), WHITE, 0.55)
    d = (1, 1) if state == 'D' else (0, 0)
    if state != 'X':
        c.paint(glyph(size, (d[0] + 0.6, d[1] + 0.6)), mix(NAVY, ACTIVE_BORDER, 0.5), 0.55)   # shadow
    c.paint(glyph(size, d), WHITE if state != 'X' else (248, 249, 250))
    c.keyed().save(name)


def caption_boxes():
    boxes = [('CLOSE', close_glyph, 15), ('MAX', max_glyph, 15), ('MIN', min_glyph, 18),
             ('HELP', help_glyph, 15), ('RESTORE', restore_glyph, 15)]
    for word, glyph, disabled_size in boxes:
        for state in 'UDF':
            caption_box('IDB_SYSMENU_%s%s' % (word, state), glyph, state, 18)
        caption_box('IDB_SYSMENU_%sX' % word, glyph, 'X', disabled_size)


# The caption icon: a small open book in the skin's blue, drawn at window y = 5 (caption row 4).

def caption_icon(state):
    c = Canvas(20, 20, on_caption(4))
    d = 1 if state == 'D' else 0
    grey = state == 'X'

    def tone(col):
        if not grey:
            return col
        v = 0.3 * col[0] + 0.59 * col[1] + 0.11 * col[2]
        return mix((v, v, v), WHITE, 0.35)

    cover_top = {'U': (70, 132, 210), 'F': (96, 158, 232), 'D': (46, 104, 180), 'X': (70, 132, 210)}
    cover = vgrad([(0, tone(cover_top[state])), (1, tone(mix(ACTIVE_BORDER, cover_top[state], 0.5)))],
                  3 + d, 17 + d)
    if state == 'F':
        c.paint(rounded_rect(0, 1, 20, 19, 3.5), GOLD_LIGHT, 0.8)
    c.paint(rounded_rect(1 + d, 3 + d, 19 + d, 17 + d, 2), cover)
    page = vgrad([(0, tone(WHITE)), (1, tone(PALE))], 4, 16)
    c.paint(polygon([(3 + d, 4.5 + d), (9.5 + d, 4 + d), (9.5 + d, 15.5 + d), (3 + d, 15.8 + d)]), page)
    c.paint(polygon([(10.5 + d, 4 + d), (17 + d, 4.5 + d), (17 + d, 15.8 + d), (10.5 + d, 15.5 + d)]), page)
    c.paint(box(9.5 + d, 4 + d, 10.5 + d, 16.5 + d), tone(mix(ACTIVE_BORDER, NAVY, 0.5)))
    for row in (7, 9.5, 12):
        c.paint(box(4.5 + d, row + d, 8.5 + d, row + 0.8 + d), tone(BTN), 0.9)
        c.paint(box(11.5 + d, row + d, 15.5 + d, row + 0.8 + d), tone(BTN), 0.9)
    c.keyed().save('IDB_BITMAP_SYSMENU_ICON' + state)


# Push-button backgrounds: the button paints the slice without its 1-px border stretched over
# its face, inside a rounded outline of its own; only the gradient of the inner rows counts.

BUTTON_FILL = {
    'U': [(0, WHITE), (0.5, mix(PALE, WHITE, 0.4)), (0.55, PALE), (1, mix(DLG, ARROW, 0.25))],
    'F': [(0, (255, 253, 244)), (0.5, mix(WHITE, GOLD_LIGHT, 0.3)), (0.55, mix(WHITE, GOLD_LIGHT, 0.45)),
          (1, GOLD_LIGHT)],
    'D': [(0, mix(ARROW, DLG, 0.4)), (0.5, DLG), (1, PALE)],
    'X': [(0, (244, 245, 246)), (1, (224, 227, 231))],
}


def button_backgrounds():
    for state, width in (('U', 3), ('D', 4), ('F', 4), ('X', 3)):
        c = Canvas(width, 20, rgb(0x64554D))
        c.paint(box(1, 1, width - 1, 19), vgrad(BUTTON_FILL[state], 1, 19))
        c.save('IDB_BTN_BACKBMP' + state)


# Check boxes and radio buttons (13 x 13; the disabled checked box is 11 x 11). The button
# stretches them opaquely over the dialog colour; menus draw the radio through a mask of its
# corner colour, so the corners are exactly the dialog colour.

def sunken_fill(size, disabled):
    if disabled:
        return vgrad([(0, (232, 234, 237)), (1, (246, 247, 248))], 1, size - 1)
    return vgrad([(0, mix(DLG, ARROW, 0.3)), (0.5, PALE), (1, WHITE)], 1, size - 1)


def check_glyph(name, size, checked, disabled):
    c = Canvas(size, size, DLG)
    c.paint(rounded_rect(0, 0, size, size, 1.5), mix(GRAY_BORDER, WHITE, 0.3) if disabled else OUTLINE)
    c.paint(box(1, 1, size - 1, size - 1), sunken_fill(size, disabled))
    if checked:
        u = size / 13.0
        mark = polyline([(3.2 * u, 6.6 * u), (5.4 * u, 9.0 * u), (9.9 * u, 3.8 * u)], 2.0 * u)
        c.paint(mark, GRAY_TEXT if disabled else GLYPH)
    c.save(name)


def radio_glyph(name, checked, disabled):
    c = Canvas(13, 13, DLG)
    c.paint(disc(6.5, 6.5, 6.3), mix(GRAY_BORDER, WHITE, 0.3) if disabled else OUTLINE)
    c.paint(disc(6.5, 6.5, 5.3), sunken_fill(13, disabled))
    if checked:
        dot = GRAY_TEXT if disabled else vgrad([(0, mix(SCROLL_PAGE, WHITE, 0.2)), (1, GLYPH)], 4, 9)
        c.paint(disc(6.5, 6.5, 2.7), dot)
        if not disabled:
            c.paint(disc(5.8, 5.6, 0.9), WHITE, 0.6)
    c.save(name)


def check_and_radio():
    check_glyph('IDB_KWBTN_CHECKU', 13, False, False)
    check_glyph('IDB_KWBTN_CHECKD', 13, True, False)
    check_glyph('IDB_KWBTN_CHECKUX', 13, False, True)
    check_glyph('IDB_KWBTN_CHECKCX', 11, True, True)
    radio_glyph('IDB_KWBTN_RADIOU', False, False)
    radio_glyph('IDB_KWBTN_RADIOD', True, False)
    radio_glyph('IDB_KWBTN_RADIOUX', False, True)
    radio_glyph('IDB_KWBTN_RADIOCX', True, True)


# Scroll bars: arrow buttons and thumbs in the raised look, on the scroll-bar track colour.
# Arrow buttons are stretched over the arrow squares; thumbs are stretched along the bar, so
# they change only across it.

ARROW_SIZES = {'UP': ((15, 15), (15, 15), (13, 15), (15, 17)),
               'DOWN': ((15, 15), (15, 15), (13, 15), (15, 17)),
               'LEFT': ((15, 15), (15, 15), (15, 13), (17, 15)),
               'RIGHT': ((15, 15), (15, 15), (15, 13), (17, 15))}


def scroll_arrows():
    for word, sizes in ARROW_SIZES.items():
        for state, (w, h) in zip('UDFX', sizes):
            c = raised_part(w, h, state, SCROLL_TRACK, 2.5, triangle(word.lower()))
            c.save('IDB_ARROW%s_%s' % (word, state))


def scroll_thumbs():
    for state in 'UDF':
        look = STATE_LOOK[state]
        c = Canvas(10, 15, look['outline'])
        c.paint(box(0, 1, 10, 14), vgrad(look['fill'], 1, 14))
        if state != 'D':
            c.paint(box(0, 1, 10, 2), WHITE, 0.6)
        c.save('IDB_THUMBH_' + state)
        c.transposed().save('IDB_THUMBV_' + state)


def scroll_track():
    """The reader's track: a fine diagonal weave of the track colour, tiled as a pattern brush."""
    c = Canvas(3, 3, SCROLL_TRACK)
    for y in range(3):
        for x in range(3):
            if (x + y) % 3 == 0:
                c.px[y][x] = mix(SCROLL_TRACK, WHITE, 0.12)
    c.save('IDB_SCROLLBAR_BACK')


# Slider thumbs: a glossy capsule with a grip, copied unscaled onto the slider's background.

def slider_thumbs():
    for state in 'UDX':
        c = raised_part(43, 15, state, DLG, 6.5)
        grip = mix(BTN, OUTLINE, 0.3) if state != 'X' else mix(GRAY_BORDER, WHITE, 0.4)
        for x in (17, 20, 23, 26):
            dx = 1 if state == 'D' else 0
            c.paint(box(x + dx, 4 + dx, x + 1 + dx, 11 + dx), grip, 0.85)
            c.paint(box(x + 1 + dx, 4 + dx, x + 2 + dx, 11 + dx), WHITE, 0.8)
        c.save('IDB_SLIDER_H' + state)
        c.transposed().save('IDB_SLIDER_V' + state)


# The combo box's arrow button, stretched over the button part of the combo's field.

def combo_arrows():
    for state in 'UDFX':
        c = raised_part(18, 17, state, COMBO, 2.5, triangle('down'))
        c.save('IDB_COMBO_ARROWDOWN_' + state)


# The caption tool-bar strip: a recessed tray in the caption at window y = 3 (caption row 2),
# 22 rows high; the left cap, one middle column stretched between, the right cap.

STRIP_FIRST_ROW = 2
TRAY_FILL = vgrad([(0, mix(DLG, ARROW, 0.35)), (0.5, mix(DLG, WHITE, 0.2)),
                   (0.52, mix(DLG, ARROW, 0.2)), (1, mix(DLG, WHITE, 0.5))], 1, 21)
TRAY_EDGE = mix(ARROW, BTN, 0.55)


def tray(width, left_round, right_round):
    """A piece of the tray `width` wide, rounded on the sides asked for."""
    c = Canvas(width, 22, on_caption(STRIP_FIRST_ROW))
    l = 0 if left_round else -8
    r = width if right_round else width + 8
    c.paint(rounded_rect(l, 0, r, 22, 4), TRAY_EDGE)
    c.paint(rounded_rect(l + 1, 1, r - 1, 21, 3), TRAY_FILL)
    c.paint(rounded_rect(l + 1, 20, r - 1, 21, 0.5), WHITE, 0.5)    # light lip at the bottom
    return c


def toolbar_strip():
    tray(7, True, False).save('IDB_TOOLBAR_LEFT')
    tray(1, False, False).save('IDB_TOOLBAR_MIDDLE')
    tray(10, False, True).save('IDB_TOOLBAR_RIGHT')
    c = Canvas(4, 25, vgrad([(0, WHITE), (0.5, PALE), (1, mix(DLG, ARROW, 0.3))], 0, 25))
    c.paint(box(0, 24, 4, 25), TRAY_EDGE)
    c.save('IDB_TOOLBAR')


# Menu selection bar and the frame's bottom band.

def menu_and_status():
    Canvas(3, 23, vgrad([(0, (255, 252, 240)), (0.5, mix(WHITE, GOLD_LIGHT, 0.45)),
                         (0.52, mix(WHITE, GOLD_LIGHT, 0.7)), (1, GOLD_LIGHT)], 0, 23)
           ).save('IDB_MENU_SELECT')
    Canvas(1, 23, vgrad([(0, mix(DLG, DIALOG_BR, 0.5)), (1, mix(DIALOG_TL, ARROW, 0.5))], 0, 23)
           ).save('IDB_BITMAP_WINDOW_STATUSBAR')


# The hand of the list control's drag cursor: a pointing hand whose fingertip sits near the
# bitmap's top-left corner (the pointer's hot spot), on the key colour RGB(0, 128, 128) that the
# cursor builder treats as empty. Hard edges: a blend with the key would show as a fringe.

HAND_KEY = (0, 128, 128)


def drag_hand():
    c = Canvas(20, 24, HAND_KEY)
    shape = [box(2, 0, 7, 13), rounded_rect(2, 8, 18, 23, 3), box(0, 11, 4, 17)]
    inner = [box(3, 1, 6, 13), rounded_rect(3, 9, 17, 22, 2), box(1, 12, 4, 16)]
    for part in shape:
        c.paint(part, OUTLINE, ss=1)
    for part in inner:
        c.paint(part, WHITE, ss=1)
    for x in (8, 11, 14):                       # the folded fingers' creases
        c.paint(box(x, 9, x + 1, 13), OUTLINE, ss=1)
    c.save('IDB_CURHAND')


# The resource script fragments. Both programs carry the face's bitmaps; the reader alone also
# carries the patterned scroll-bar track.

SHARED_NAMES_HEADER = """// The bitmaps of the skin face, shared by both programs. Written by
// tools/art/make_skin_art.py together with the bitmaps; change that script, not this file.
"""
READER_NAMES_HEADER = """// The skin bitmap that only the reader carries: the patterned scroll-bar track. Written by
// tools/art/make_skin_art.py; change that script, not this file.
"""


def write_fragment(file_name, header, names):
    with open(os.path.join(OUT_DIR, file_name), 'w', newline='\r\n') as f:
        f.write(header)
        for name in names:
            f.write('%-28s BITMAP "resources/skin/%s.bmp"\n' % (name, name))


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    caption_bitmap()
    caption_boxes()
    for state in 'UDFX':
        caption_icon(state)
    button_backgrounds()
    check_and_radio()
    scroll_arrows()
    scroll_thumbs()
    slider_thumbs()
    combo_arrows()
    toolbar_strip()
    menu_and_status()
    drag_hand()
    scroll_track()
    shared = sorted(n for n in WRITTEN if n != 'IDB_SCROLLBAR_BACK')
    write_fragment('Skin.rc', SHARED_NAMES_HEADER, shared)
    write_fragment('SkinReader.rc', READER_NAMES_HEADER, ['IDB_SCROLLBAR_BACK'])


if __name__ == '__main__':
    main()
