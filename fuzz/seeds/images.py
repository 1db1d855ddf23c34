"""Pictures for the image readers' seeds, drawn with PIL: every kind of
file the readers take, each a few pixels big."""
import io

from PIL import Image, PngImagePlugin


def picture(mode, size=(5, 3)):
    """A small picture of the mode with a pattern and, where the mode has
    one, the sprites' key colour 255, 0, 128 in a corner."""
    rgba = Image.new('RGBA', size)
    for y in range(size[1]):
        for x in range(size[0]):
            rgba.putpixel((x, y), ((x * 60) % 256, (y * 90) % 256, (x * y * 40) % 256, 255 if x else 100))
    rgba.putpixel((0, 0), (255, 0, 128, 255))
    if mode == 'P':
        return rgba.convert('RGB').convert('P', palette=Image.ADAPTIVE, colors=16)
    return rgba.convert(mode)


def encoded(image, kind, **options):
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def bmp_seeds():
    seeds = {}
    for mode, name in (('1', 'bits1'), ('P', 'bits8'), ('L', 'grey8'), ('RGB', 'bits24'), ('RGBA', 'bits32')):
        seeds['%s.bmp' % name] = encoded(picture(mode), 'BMP')
    seeds['wide.bmp'] = encoded(picture('RGB', (33, 2)), 'BMP')
    return seeds


def png_seeds():
    seeds = {}
    for mode, name in (('1', 'bits1'), ('L', 'grey'), ('P', 'palette'), ('RGB', 'rgb'), ('RGBA', 'rgba'),
                       ('LA', 'grey_alpha')):
        seeds['%s.png' % name] = encoded(picture(mode), 'PNG')
    seeds['grey16.png'] = encoded(picture('L').convert('I'), 'PNG')
    seeds['interlaced.png'] = encoded(picture('RGB', (9, 9)), 'PNG', interlace=1)
    palette = picture('P')
    seeds['palette_trns.png'] = encoded(palette, 'PNG', transparency=0)
    text = PngImagePlugin.PngInfo()
    text.add_text('Comment', 'a text chunk')
    text.add_text('Packed', 'a packed text chunk ' * 4, zip=True)
    seeds['text_chunks.png'] = encoded(picture('RGB'), 'PNG', pnginfo=text)
    return seeds
