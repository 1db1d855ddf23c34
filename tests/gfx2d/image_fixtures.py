#!/usr/bin/python3
"""Test pictures for the image readers, decoded by independent readers.

    image_fixtures.py make DIR         writes BMP and PNG files into DIR and
                                       DIR/manifest.txt; each manifest line is
                                       "FILE ok EXPECTED" or "FILE refused"
    image_fixtures.py decode FILE OUT  decodes FILE with PIL into OUT

Files are made with PIL, with ImageMagick (/usr/bin/convert) and byte by byte.
An EXPECTED file holds "WIDTH HEIGHT\\n" and then the picture as R, G, B, A
bytes, rows top-down, as PIL reads it: the pixels the runtime's readers must
give. BMP pixels are always opaque (a 32-bit BMP's fourth byte is not alpha);
16-bit PNG samples keep their high byte.
"""

import os
import struct
import subprocess
import sys

from PIL import Image

CONVERT = "/usr/bin/convert"


def source_picture(width, height):
    """A picture with many colours, so that palettes fill up."""
    im = Image.new("RGB", (width, height))
    im.putdata([((x * 37 + y * 11) % 256, (x * x + y * 29) % 256, (x * y * 13 + y) % 256)
                for y in range(height) for x in range(width)])
    return im


def write_expected(path, im, opaque):
    if im.mode == "I":  # 16-bit grey: the high byte of each sample
        grey = bytes(v >> 8 for v in im.getdata())
        im = Image.frombytes("L", im.size, grey)
    im = im.convert("RGB" if opaque else "RGBA").convert("RGBA")
    with open(path, "wb") as f:
        f.write(b"%d %d\n" % im.size)
        f.write(im.tobytes())


def bmp_bytes(width, height, bits, rows, palette=(), core=False, top_down=False,
              compression=0, extra_table=b""):
    """A BMP file from its parts; rows are given top-down, unpadded."""
    stride = (bits * width + 31) // 32 * 4
    data = b""
    order = rows if top_down else list(reversed(rows))
    for row in order:
        data += row + b"\0" * (stride - len(row))
    if core:
        table = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in palette)
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
        info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits,
                           compression, len(data), 2835, 2835, len(palette), 0)
    table += extra_table
    offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + table + data


def pack_indexes(indexes, bits):
    out = bytearray()
    per_byte = 8 // bits
    for i in range(0, len(indexes), per_byte):
        byte = 0
        for j, v in enumerate(indexes[i:i + per_byte]):
            byte |= v << (8 - bits * (j + 1))
        out.append(byte)
    return bytes(out)


def make(out_dir):
    manifest = []
    src = source_picture(37, 23)  # odd sizes: rows need padding
    src_path = os.path.join(out_dir, "source.png")
    src.save(src_path)

    def accepted(name, opaque=True):
        expected = name + ".rgba"
        write_expected(os.path.join(out_dir, expected), Image.open(os.path.join(out_dir, name)), opaque)
        manifest.append("%s ok %s" % (name, expected))

    def refused(name):
        manifest.append("%s refused" % name)

    def save(name, im, **options):
        im.save(os.path.join(out_dir, name), **options)

    def convert(target, *args):
        """target is FORMAT:NAME; the file is made from the source picture."""
        fmt, name = target.split(":")
        subprocess.run([CONVERT, src_path, *args, fmt + ":" + os.path.join(out_dir, name)], check=True)
        return name

    def raw(name, data):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
        return name

    # BMP by PIL: 40-byte header, bottom-up.
    save("pil_1bit.bmp", src.convert("1"))
    accepted("pil_1bit.bmp")
    save("pil_8bit_palette.bmp", src.convert("P", palette=Image.ADAPTIVE, colors=256))
    accepted("pil_8bit_palette.bmp")
    save("pil_8bit_grey.bmp", src.convert("L"))
    accepted("pil_8bit_grey.bmp")
    save("pil_24bit.bmp", src)
    accepted("pil_24bit.bmp")
    alpha = src.convert("RGBA")
    alpha.putalpha(Image.new("L", src.size, 77))
    save("pil_32bit.bmp", alpha)
    accepted("pil_32bit.bmp")

    # BMP by ImageMagick: BMP3 has the 40-byte header, BMP2 the 12-byte one.
    for fmt in ("BMP3", "BMP2"):
        tag = fmt.lower()
        accepted(convert("%s:%s_1bit.bmp" % (fmt, tag), "-monochrome"))
        accepted(convert("%s:%s_4bit.bmp" % (fmt, tag), "-colors", "16", "-type", "palette",
                         "-compress", "none"))
        accepted(convert("%s:%s_8bit.bmp" % (fmt, tag), "-colors", "256", "-type", "palette",
                         "-compress", "none"))
        accepted(convert("%s:%s_24bit.bmp" % (fmt, tag), "-type", "truecolor"))
    refused(convert("BMP3:bmp3_8bit_rle.bmp", "-colors", "256", "-type", "palette", "-compress", "rle"))

    # BMP byte by byte: top-down rows, core headers, odd widths.
    width, height = 5, 3
    pixels = [[(40 * x + y, 200 - 30 * y, 17 * x * y) for x in range(width)] for y in range(height)]
    rgb_rows = [b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row) for row in pixels]
    accepted(raw("top_down_24bit.bmp", bmp_bytes(width, height, 24, rgb_rows, top_down=True)))
    bgrx_rows = [b"".join(struct.pack("<BBBB", b, g, r, 9) for (r, g, b) in row) for row in pixels]
    accepted(raw("top_down_32bit.bmp", bmp_bytes(width, height, 32, bgrx_rows, top_down=True)))
    palette16 = [(i * 16, 255 - i * 16, (i * 53) % 256) for i in range(16)]
    indexes = [[(x * 3 + y * 5) % 16 for x in range(width)] for y in range(height)]
    accepted(raw("top_down_4bit.bmp", bmp_bytes(width, height, 4, [pack_indexes(r, 4) for r in indexes],
                                                palette16, top_down=True)))
    accepted(raw("core_4bit.bmp", bmp_bytes(width, height, 4, [pack_indexes(r, 4) for r in indexes],
                                            palette16, core=True)))
    bits1 = [[(x + y) % 2 for x in range(11)] for y in range(height)]
    accepted(raw("core_1bit.bmp", bmp_bytes(11, height, 1, [pack_indexes(r, 1) for r in bits1],
                                            [(10, 20, 30), (250, 240, 230)], core=True)))
    accepted(raw("core_24bit.bmp", bmp_bytes(width, height, 24, rgb_rows, core=True)))
    # A 24-bit file with a colour table before its rows: the table is skipped.
    accepted(raw("table_24bit.bmp", bmp_bytes(width, height, 24, rgb_rows, palette16)))

    # PNG by PIL.
    save("grey8.png", src.convert("L"))
    accepted("grey8.png", opaque=False)
    save("grey1.png", src.convert("1"))
    accepted("grey1.png", opaque=False)
    grey16 = Image.new("I;16", src.size)
    grey16.putdata([v * 257 + i % 7 for i, v in enumerate(src.convert("L").getdata())])
    save("grey16.png", grey16)
    accepted("grey16.png", opaque=False)
    save("rgb.png", src)
    accepted("rgb.png", opaque=False)
    save("rgb_trns.png", src, transparency=src.getpixel((3, 2)))
    accepted("rgb_trns.png", opaque=False)
    rgba = src.convert("RGBA")
    rgba.putalpha(Image.frombytes("L", src.size, bytes((i * 7) % 256 for i in range(37 * 23))))
    save("rgba.png", rgba)
    accepted("rgba.png", opaque=False)
    save("palette8.png", src.convert("P", palette=Image.ADAPTIVE, colors=256))
    accepted("palette8.png", opaque=False)
    save("palette4.png", src.convert("P", palette=Image.ADAPTIVE, colors=16), bits=4)
    accepted("palette4.png", opaque=False)
    save("palette_trns.png", src.convert("P", palette=Image.ADAPTIVE, colors=64),
         transparency=bytes((i * 41) % 256 for i in range(64)))
    accepted("palette_trns.png", opaque=False)
    save("grey_alpha.png", rgba.convert("LA"))
    refused("grey_alpha.png")
    save("grey_trns.png", src.convert("L"), transparency=5)
    refused("grey_trns.png")

    # PNG by ImageMagick: 16-bit colour, small grey depths, interlaced.
    accepted(convert("PNG48:rgb16.png", "-depth", "16"), opaque=False)
    accepted(convert("PNG64:rgba16.png", "-alpha", "set", "-channel", "A", "-fx", "(i+j)/60",
                     "+channel", "-depth", "16"), opaque=False)
    accepted(convert("PNG:grey2.png", "-colorspace", "gray", "-depth", "2"), opaque=False)
    accepted(convert("PNG:grey4.png", "-colorspace", "gray", "-depth", "4"), opaque=False)
    accepted(convert("PNG24:interlaced_rgb.png", "-interlace", "PNG"), opaque=False)
    accepted(convert("PNG32:interlaced_rgba.png", "-alpha", "set", "-channel", "A", "-fx", "i/40",
                     "+channel", "-interlace", "PNG"), opaque=False)
    accepted(convert("PNG8:interlaced_palette.png", "-colors", "200", "-interlace", "PNG"), opaque=False)
    accepted(convert("PNG:interlaced_grey.png", "-colorspace", "gray", "-interlace", "PNG"), opaque=False)

    with open(os.path.join(out_dir, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "decode":
        im = Image.open(sys.argv[2])
        write_expected(sys.argv[3], im, opaque=False)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
