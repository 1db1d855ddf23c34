// The screen object's image writing: a sprite or the screen as a PNG or
// BMP file.
#include <strings.h>

#include <cstring>
#include <memory>
#include <new>

#include "gfx2d/BmpWriter.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/PngWriter.h"

namespace {

// A name of more than four characters ending in ".png", any case.
bool IsPngName(const char* path) {
    const size_t length = std::strlen(path);
    return length > 4 && strcasecmp(path + length - 4, ".png") == 0;
}

// The image's pixels widened to B, G, R bytes, rows of its own width; null
// when it has none or no memory is left.
std::unique_ptr<uint8_t[]> WidenToBgr(const Surface16& image) {
    if (!image.HasPixels() || !ImageSizeAllowed(image.width, image.height)) return nullptr;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::unique_ptr<uint8_t[]> bgr(new (std::nothrow) uint8_t[count * 3]);
    if (!bgr) return nullptr;
    uint8_t* out = bgr.get();
    for (size_t i = 0; i < count; ++i, out += 3) {
        const uint16_t p = image.pixels[i];
        out[0] = Blue565(p);
        out[1] = Green565(p);
        out[2] = Red565(p);
    }
    return bgr;
}

}  // namespace

uint32_t OpenGLRainbows::ProbeKeyColour() {
    if (spriteKey == 0) return 0;
    // The key as a pixel of the screen holds it: RGB565, widened back.
    const uint16_t p = ColourTo565(spriteKey);
    return uint32_t{Red565(p)} << 24 | uint32_t{Green565(p)} << 16 | uint32_t{Blue565(p)} << 8;
}

int OpenGLRainbows::WriteImageFile(const char* path, const uint8_t* pixels, int32_t w, int32_t h, int32_t stride,
                                   int32_t rows, int32_t topDown) {
    if (!path || !pixels || !ImageSizeAllowed(w, h) || stride < w || rows < h) return 0;
    const uint32_t probe = ProbeKeyColour();
    const BgrColour key{static_cast<uint8_t>(probe >> 8), static_cast<uint8_t>(probe >> 16),
                        static_cast<uint8_t>(probe >> 24)};

    if (!IsPngName(path)) return SaveBmp24(path, pixels, w, h, stride, topDown == 1, &key);

    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::unique_ptr<uint8_t[]> bgra(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(h)]);
    if (!bgra) return 0;
    for (int32_t d = 0; d < h; ++d) {
        const int32_t sourceRow = topDown == 1 ? d + (rows - h) : h - 1 - d;
        const uint8_t* in = pixels + static_cast<size_t>(sourceRow) * static_cast<size_t>(stride) * 3;
        uint8_t* out = bgra.get() + static_cast<size_t>(d) * rowBytes;
        for (int32_t x = 0; x < w; ++x, in += 3, out += 4) {
            if (in[0] == key.blue && in[1] == key.green && in[2] == key.red) {
                // Key pixels: blue, fully transparent.
                out[0] = 255;
                out[1] = 0;
                out[2] = 0;
                out[3] = 0;
            } else {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 255;
            }
        }
    }
    return SavePngRgba(path, bgra.get(), w, h) != 0 ? 1 : 0;
}

int OpenGLRainbows::SaveSprite(int32_t n, const char* path) {
    if (!IsSpriteSlot(n)) return 0;
    // The picture's own size: the slot's recorded sizes may not describe
    // its pixels (a grab records what it was asked for).
    const Surface16& sprite = sprites[n];
    std::unique_ptr<uint8_t[]> bgr = WidenToBgr(sprite);
    if (!bgr) return 0;
    return WriteImageFile(path, bgr.get(), sprite.width, sprite.height, sprite.width, sprite.height, 1);
}

int OpenGLRainbows::SaveScreen(const char* path) {
    Surface16 grab;
    grab.GrabRect(0, 0, width, height, spriteKey);
    std::unique_ptr<uint8_t[]> bgr = WidenToBgr(grab);
    if (!bgr) return 0;
    return WriteImageFile(path, bgr.get(), grab.width, grab.height, grab.width, grab.height, 1);
}
