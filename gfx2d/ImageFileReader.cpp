#include "gfx2d/ImageFileReader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/DecodeFailureLog.h"
#include "gfx2d/BmpReader.h"
#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/Surface16.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the header chunk's length and type, width and height.
constexpr size_t kPngHeadBytes = 24;

uint32_t LoadBe32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The size declared by the header of a PNG file's first bytes, when it is
// beyond the image-size cap: "40000x1 pixels, more than the 32767 a side
// this runtime takes". Empty when the size is within the cap, or is none a
// PNG file may declare (0, or above 2^31 - 1: a broken file).
std::string PngSizeRefusal(const unsigned char (&head)[kPngHeadBytes]) {
    if (std::memcmp(head + 12, "IHDR", 4) != 0) return std::string();
    const uint32_t width = LoadBe32(head + 16);
    const uint32_t height = LoadBe32(head + 20);
    constexpr uint32_t kLargestPngSide = 0x7FFFFFFF;
    if (width == 0 || height == 0 || width > kLargestPngSide || height > kLargestPngSide) return std::string();
    if (ImageSizeAllowed(width, height)) return std::string();
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the ";
    if (width > kMaxImageSide || height > kMaxImageSide)
        return size + std::to_string(kMaxImageSide) + " a side this runtime takes";
    return size + std::to_string(kMaxImageBytes / 4) + " pixels (" + std::to_string(kMaxImageBytes >> 20) +
           " MB) this runtime takes";
}

// Why a file that neither reader took is no picture, by its first bytes
// (of the file the readers found, in whatever letter case); empty when there
// is none (a missing file is its caller's to report).
std::string WhyNoPicture(const char* path) {
    FILE* file = ReopenImageFileQuietly(path);
    if (!file) return std::string();
    unsigned char head[kPngHeadBytes] = {};
    const size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (n == 0) return "an empty file";
    if (n >= sizeof kPngSignature && std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0) {
        const std::string tooLarge = n == sizeof head ? PngSizeRefusal(head) : std::string();
        return tooLarge.empty() ? "a broken or unsupported PNG picture" : tooLarge;
    }
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return "a broken or unsupported BMP picture";
    return "neither a BMP nor a PNG picture";
}

void LogNoPicture(const char* path) {
    const std::string why = WhyNoPicture(path);
    if (!why.empty()) LogDecodeFailure("image", path, why.c_str());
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
