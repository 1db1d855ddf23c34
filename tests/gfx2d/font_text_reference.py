#!/usr/bin/python3
"""Font pictures, and text drawn the way a bitmap font prints it on the
320 x 240 screen.

    font_text_reference.py make W H OUT
        writes a W x H font picture with PIL: every cell its own colours, with
        black pixels and, in a PNG (OUT ending in .png), transparent ones
    font_text_reference.py render FONT BASE OUT LINE...
        draws text lines over a screen filled with one colour:

FONT   a font picture read with PIL (black pixels of a file without alpha are
       transparent: the font key colour is black), or raw:W:H:PATH for a
       picture of W x H R, G, B, A bytes such as builtin_font_reference.py
       writes.
BASE   the RGB565 value (e.g. 0x1234) that fills the screen before printing.
OUT    receives "320 240\\n" and the screen as R, G, B, A bytes, rows
       top-down, each RGB565 pixel widened by shifting (red p >> 11 << 3,
       green (p >> 5 & 63) << 2, blue (p & 31) << 3), alpha 255.
LINE   X,Y,HEX: the text's bytes in hexadecimal printed with its top-left
       corner at (X, Y); X or Y may be "c" for centred on the screen.

The picture is a grid of 16 columns: 256 glyphs on 16 rows when it is
narrower than tall, else 128 glyphs on 8 rows; cells are width // 16 wide and
height // rows tall. Byte c prints glyph c % glyphs and moves on by one cell
width. Each cell becomes an RGB565 picture in which transparent pixels take
the key 0; when a cell has such pixels every pixel equal to 0 is left out,
otherwise the whole cell is drawn. Drawing is clipped to the screen.
"""

import sys

from PIL import Image

WIDTH, HEIGHT = 320, 240


def load_font(spec):
    if spec.startswith("raw:"):
        _, w, h, path = spec.split(":", 3)
        with open(path, "rb") as f:
            return Image.frombytes("RGBA", (int(w), int(h)), f.read())
    im = Image.open(spec)
    if im.mode in ("RGBA", "LA", "PA") or "transparency" in im.info:
        return im.convert("RGBA")
    rgb = im.convert("RGB")
    out = Image.new("RGBA", rgb.size)
    out.putdata([(0, 0, 0, 0) if p == (0, 0, 0) else p + (255,) for p in rgb.getdata()])
    return out


def to565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


def cut_glyphs(font):
    w, h = font.size
    rows = 16 if w < h else 8
    cw, ch = w // 16, h // rows
    pixels = font.load()
    glyphs = []
    for i in range(16 * rows):
        left, top = (i % 16) * cw, (i // 16) * ch
        cell = []
        keyed = False
        for y in range(ch):
            row = []
            for x in range(cw):
                r, g, b, a = pixels[left + x, top + y]
                if a == 0:
                    keyed = True
                    row.append(0)
                else:
                    row.append(to565(r, g, b))
            cell.append(row)
        glyphs.append((cell, keyed))
    return glyphs, cw, ch


def make(w, h, out_path):
    png = out_path.lower().endswith(".png")
    im = Image.new("RGBA" if png else "RGB", (w, h))
    data = []
    for y in range(h):
        for x in range(w):
            v = (x * 7 + y * 13) % 23
            if v == 0:
                data.append((0, 0, 0, 0) if png else (0, 0, 0))
            elif v == 1:
                data.append((0, 0, 0, 255) if png else (0, 0, 0))
            else:
                colour = ((x * 37 + y * 3) % 256, (x * 5 + y * 41) % 256, (x * y + 90) % 256)
                data.append(colour + (255,) if png else colour)
    im.putdata(data)
    im.save(out_path)


def render(font_spec, base, out_path, lines):
    glyphs, cw, ch = cut_glyphs(load_font(font_spec))
    screen = [[base] * WIDTH for _ in range(HEIGHT)]
    for line in lines:
        xs, ys, text_hex = line.split(",")
        text = bytes.fromhex(text_hex)
        x = int((WIDTH - len(text) * cw) * 0.5) if xs == "c" else int(xs)
        y = int((HEIGHT - ch) * 0.5) if ys == "c" else int(ys)
        for c in text:
            cell, keyed = glyphs[c % len(glyphs)]
            for j, row in enumerate(cell):
                for i, p in enumerate(row):
                    if keyed and p == 0:
                        continue
                    if 0 <= x + i < WIDTH and 0 <= y + j < HEIGHT:
                        screen[y + j][x + i] = p
            x += cw
    with open(out_path, "wb") as f:
        f.write(b"%d %d\n" % (WIDTH, HEIGHT))
        f.write(bytes(v for row in screen for p in row
                      for v in ((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3, 255)))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    else:
        render(sys.argv[2], int(sys.argv[3], 0), sys.argv[4], sys.argv[5:])
