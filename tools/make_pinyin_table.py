#!/usr/bin/env python3
"""Writes the authoring program's pinyin table, the resource "IDR_TXT_GB2312", from the Unihan
readings that Debian's unicode-data package installs (tools/setup.sh installs it). The output is
committed; run this again only when the readings change:
    python3 tools/make_pinyin_table.py
With --check nothing is written: the exit status says whether the committed table is exactly what
this script makes (a test of the build runs it so).

Every character that code page 936 encodes and that has a Mandarin reading gets one line
"character:pinyin", in code-page-936 bytes, ending in CR LF. The first reading is taken, its tone
marks dropped (decomposed, combining marks left out) and u with diaeresis written as v, the way
pinyin is typed on a keyboard."""
import bz2, os, sys, unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = '/usr/share/unicode/Unihan_Readings.txt.bz2'
OUTPUT = os.path.join(ROOT, 'resources', 'author', 'PinyinGB2312.txt')


def plain_pinyin(reading):
    """A reading with tone marks, such as lǜ, as the letters typed for it: lv."""
    reading = unicodedata.normalize('NFD', reading).replace('u\u0308', 'v')
    letters = ''.join(c for c in reading if not unicodedata.combining(c))
    if not letters.isascii() or not letters.isalpha():
        raise ValueError('reading %r leaves %r' % (reading, letters))
    return letters


def table_lines(readings_text):
    for line in readings_text.splitlines():
        fields = line.split('\t')
        if len(fields) != 3 or fields[1] != 'kMandarin':
            continue
        ch = chr(int(fields[0][2:], 16))
        try:
            encoded = ch.encode('cp936')
        except UnicodeEncodeError:
            continue
        yield encoded + b':' + plain_pinyin(fields[2].split()[0]).encode('ascii') + b'\r\n'


def make_table():
    with bz2.open(SOURCE, 'rt', encoding='utf-8') as f:
        return b''.join(table_lines(f.read()))


def main():
    table = make_table()
    if '--check' in sys.argv[1:]:
        with open(OUTPUT, 'rb') as f:
            same = f.read() == table
        print('pinyin table %s' % ('reproduced' if same else 'differs from ' + SOURCE))
        return 0 if same else 1
    with open(OUTPUT, 'wb') as f:
        f.write(table)
    return 0


if __name__ == '__main__':
    sys.exit(main())
