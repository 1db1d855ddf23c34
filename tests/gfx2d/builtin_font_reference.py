#!/usr/bin/python3
"""Draws the built-in font's picture from its glyph words, for comparison.

    builtin_font_reference.py OUT   writes OUT: 128 x 64 pixels as R, G, B, A
                                    bytes, rows top-down

Each word is a 5 x 6 glyph for the character codes 32 ... 127, bit x + 5y set
for pixel (x, y). Character c sits in the 8 x 8 cell at column c % 16, row
c // 16, its glyph one pixel in from the cell corner, white; every free pixel
beside a glyph pixel (left, right, above, below) is outline grey 8, 8, 8.
"""

import sys

from PIL import Image

WORD_ROWS = [
    "0x00000000 0x08021080 0x00002940 0x15F57D40 0x08E619C4 0x14222140 0x0ED114E0 0x00001080 0x08210880 0x04421040 0x09575480 0x08471080 0x04400000 0x00070000 0x08000000 0x04222100",
    "0x00E5294E 0x004210C4 0x00E1390E 0x00E4390E 0x0084394A 0x00E4384E 0x00E5384E 0x0042210E 0x00E5394E 0x00E4394E 0x00020080 0x00220080 0x00820888 0x000701C0 0x00222082 0x0040310E",
    "0x00E0B526 0x00A5394E 0x00E5194E 0x00E5094E 0x00E52946 0x00E1384E 0x0021384E 0x00E5284E 0x00A5394A 0x00E2108E 0x00E5210C 0x00A5194A 0x00E10842 0x015AD6BF 0x00A5294E 0x00E5294E",
    "0x0021394E 0x00F294A7 0x00A5194E 0x00E4384E 0x0042108E 0x00E5294A 0x0045294A 0x01FAD6B5 0x00A5114A 0x0042394A 0x00E1110E 0x00610846 0x01041041 0x00621086 0x00000144 0x00E00000",
    "0x00000082 0x00E53000 0x00E53842 0x00E13800 0x00E53908 0x08273800 0x00423888 0x08873800 0x00A51842 0x00421004 0x04421004 0x00A32842 0x00421084 0x015ABC00 0x00A51800 0x00E53800",
    "0x04E51800 0x10E53000 0x00253800 0x00E409C0 0x00C23884 0x00C52800 0x00452800 0x00EAD400 0x00A22800 0x1C872800 0x00E121C0 0x00821888 0x00421084 0x00223082 0x0002A800 0x3F18C63F",
]


def main():
    words = [int(w, 16) for row in WORD_ROWS for w in row.split()]
    assert len(words) == 96
    picture = Image.new("RGBA", (128, 64), (0, 0, 0, 0))
    glyph_pixels = set()
    for code, word in enumerate(words, start=32):
        left, top = (code % 16) * 8, (code // 16) * 8
        for bit in range(30):
            if word >> bit & 1:
                glyph_pixels.add((left + 1 + bit % 5, top + 1 + bit // 5))
    for (x, y) in glyph_pixels:
        for (nx, ny) in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if (nx, ny) not in glyph_pixels:
                picture.putpixel((nx, ny), (8, 8, 8, 255))
    for (x, y) in glyph_pixels:
        picture.putpixel((x, y), (255, 255, 255, 255))
    with open(sys.argv[1], "wb") as f:
        f.write(picture.tobytes())


if __name__ == "__main__":
    main()
