#!/usr/bin/env python3
"""Draws the programs' icons, the authoring program's list cursor and the page-flip sound. The outputs are committed; run this again
only to change them:  python3 tools/art/make_program_art.py"""
import math, os, random, struct, wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def book_icon_pixels(size, cover):
    """An open book seen from above: two pages with ruled lines on a coloured cover."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0
    for y in range(size):
        for x in range(size):
            fx, fy = x / s, y / s
            if 3 <= fx < 29 and 6 <= fy < 27:               # cover
                px[y][x] = cover + (255,)
            if 5 <= fx < 15.5 and 7 <= fy < 25 or 16.5 <= fx < 27 and 7 <= fy < 25:   # pages
                shade = 250 - int(abs(fx - 16) * 1.5)
                px[y][x] = (shade, shade, shade - 8, 255)
                if 10 <= fy < 23 and int(fy) % 3 == 1 and (7 <= fx < 14 or 18.5 <= fx < 25):
                    px[y][x] = (150, 160, 175, 255)          # text lines
            if 15.5 <= fx < 16.5 and 7 <= fy < 26:           # spine
                px[y][x] = tuple(max(0, c - 60) for c in cover) + (255,)
    return px


def ico_image(px):
    size = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    andm = bytearray()
    for row in reversed(px):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        andm += bits
    return header + xor + bytes(andm)


def write_icon(path, cover):
    images = [(n, ico_image(book_icon_pixels(n, cover))) for n in (16, 32, 48)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(d for _, d in images)
    with open(path, 'wb') as f:
        f.write(out)


def list_cursor_pixels():
    """The list control's cursor (resource 579): an arrow over a small three-line list."""
    size = 32
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(17):                                  # arrow, hot spot at (0, 0)
        for x in range(y // 2 + 1 if y < 12 else 0):
            edge = x == 0 or x == y // 2 or y == 11
            px[y][x] = (0, 0, 0, 255) if edge else (255, 255, 255, 255)
    for y in range(12, 17):                              # its stem
        for x in (3, 4, 5):
            px[y][x] = (0, 0, 0, 255) if x in (3, 5) or y == 16 else (255, 255, 255, 255)
    for y in range(14, 31):                              # the list: a framed sheet
        for x in range(12, 31):
            edge = y in (14, 30) or x in (12, 30)
            px[y][x] = (40, 70, 120, 255) if edge else (255, 255, 255, 255)
    for row in (18, 22, 26):                             # with three lines
        for x in range(15, 28):
            px[row][x] = (46, 110, 190, 255)
            px[row + 1][x] = (46, 110, 190, 255)
    return px


def write_cursor(path, hot_x, hot_y):
    data = ico_image(list_cursor_pixels())
    out = struct.pack('<HHH', 0, 2, 1)
    out += struct.pack('<BBBBHHII', 32, 32, 0, 0, hot_x, hot_y, len(data), 6 + 16)
    with open(path, 'wb') as f:
        f.write(out + data)


def write_flip_sound(path):
    """A short rustle: band-limited noise with a quick attack and a slower fade."""
    rate, seconds = 22050, 0.28
    rnd = random.Random(7)
    n = int(rate * seconds)
    samples, lp, prev = [], 0.0, 0.0
    for i in range(n):
        t = i / rate
        env = min(1.0, t / 0.02) * math.exp(-t * 11.0)
        noise = rnd.uniform(-1.0, 1.0)
        lp += 0.35 * (noise - lp)                 # soften the hiss
        hp = lp - prev * 0.6
        prev = lp
        samples.append(int(max(-1.0, min(1.0, hp * env * 0.9)) * 32000))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b''.join(struct.pack('<h', s) for s in samples))


if __name__ == '__main__':
    write_icon(os.path.join(ROOT, 'resources/author/Pagora.ico'), (46, 110, 190))
    write_icon(os.path.join(ROOT, 'resources/reader/PagoraReader.ico'), (200, 120, 40))
    write_cursor(os.path.join(ROOT, 'resources/author/ListCursor.cur'), 0, 0)
    for prog in ('author', 'reader'):
        write_flip_sound(os.path.join(ROOT, 'resources', prog, 'flip.wav'))
