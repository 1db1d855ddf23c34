#include "gfx2d/ImageFileReader.h"

#include <cstdio>
#include <cstring>

#include "core/DecodeFailureLog.h"
#include "gfx2d/BmpReader.h"
#include "gfx2d/Surface16.h"

namespace {

// Why a file that neither reader took is no picture, by its first bytes;
// null when it does not open as named (a missing file is its caller's to
// report, and the case-insensitive lookup would log its search again).
const char* WhyNoPicture(const char* path) {
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return nullptr;
    unsigned char head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n == 0) return "an empty file";
    if (n == sizeof head && std::memcmp(head, kPngSignature, sizeof head) == 0)
        return "a broken or unsupported PNG picture";
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return "a broken or unsupported BMP picture";
    return "neither a BMP nor a PNG picture";
}

void LogNoPicture(const char* path) {
    if (const char* why = WhyNoPicture(path)) LogDecodeFailure("image", path, why);
}

}  // namespace

int LoadImageFile(RgbaImage& picture, const char* path, int32_t key) {
    if (picture.LoadBmp(path, key) || picture.LoadPng(path, key)) {
        if (picture.width() > 0 && picture.height() > 0) return 1;
    }
    picture.Free();
    LogNoPicture(path);
    return 0;
}

int LoadImageFile(Surface16& image, const char* path, int32_t key) {
    switch (LoadBmpFile(path, key, image)) {
        case BmpToSurface::kBuilt: return 1;
        case BmpToSurface::kNoMemory: return 0;
        case BmpToSurface::kNotRead: break;
    }
    RgbaImage picture;
    if (picture.LoadPng(path, key) && picture.width() > 0 && picture.height() > 0) {
        image.FromRgba(picture, key, nullptr);
        return image.HasPixels() ? 1 : 0;
    }
    LogNoPicture(path);
    return 0;
}
