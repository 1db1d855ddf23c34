#!/usr/bin/python3
"""Sprite and background pictures for the screen object's loaders, made
with PIL.

    sprite_fixtures.py DIR   writes into DIR:
      keyed.bmp      24-bit BMP, 13 x 7, some pixels in the sprite key colour
                     (red 255, green 0, blue 128)
      keyed_rgb.png  the same picture as an RGB PNG
      alpha.png      an RGBA PNG, 9 x 11, with transparent, half transparent
                     and opaque pixels (one opaque pixel in the key colour)
      palette.png    a palette PNG, 6 x 5, whose index 0 is transparent
    and beside each picture NAME.rgba, the picture as PIL reads it (see
    image_fixtures.py decode), and last manifest.txt with the names.
"""

import os
import sys

from PIL import Image

from image_fixtures import write_expected

KEY = (255, 0, 128)


def colours(w, h, alpha):
    data = []
    for y in range(h):
        for x in range(w):
            c = ((x * 41 + y * 7) % 256, (x * 13 + y * 57) % 256, (x * y * 5 + 30) % 256)
            if (x + 2 * y) % 5 == 0:
                c = KEY
            if alpha:
                a = 0 if (x * 3 + y) % 4 == 0 else (128 if (x + y) % 7 == 0 else 255)
                if (x, y) == (1, 1):
                    c, a = KEY, 255
                c = c + (a,)
            data.append(c)
    return data


def main():
    out = sys.argv[1]
    keyed = Image.new("RGB", (13, 7))
    keyed.putdata(colours(13, 7, False))
    keyed.save(os.path.join(out, "keyed.bmp"))
    keyed.save(os.path.join(out, "keyed_rgb.png"))
    alpha = Image.new("RGBA", (9, 11))
    alpha.putdata(colours(9, 11, True))
    alpha.save(os.path.join(out, "alpha.png"))
    palette = Image.new("P", (6, 5))
    palette.putpalette([0, 0, 0] + [v % 256 for i in range(1, 256) for v in (i * 3, i * 7, i * 11)])
    palette.putdata([(x * 5 + y) % 9 for y in range(5) for x in range(6)])
    palette.save(os.path.join(out, "palette.png"), transparency=0)
    names = ["keyed.bmp", "keyed_rgb.png", "alpha.png", "palette.png"]
    for name in names:
        write_expected(os.path.join(out, name + ".rgba"), Image.open(os.path.join(out, name)), opaque=False)
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
