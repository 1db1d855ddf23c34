#include "gfx2d/PngReader.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/RgbaImage.h"

// The functions below that set a libpng recovery point (setjmp) hold no
// objects with destructors: libpng leaves them by longjmp.

namespace {

struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* stream = nullptr;
    bool ownsStream = false;  // opened by OpenPngRead, closed by PngCloseRead
    size_t rowBytes = 0;
    png_uint_32 height = 0;
};

PngReadState g_pngRead;

void IgnorePngWarning(png_structp, png_const_charp) {}

// A libpng error goes back to the recovery point without a message: the
// caller reports the failure as its result.
[[noreturn]] void QuietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Ancillary chunks the reader has no use for (tRNS is the one it reads).
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int kSkippedChunkCount = static_cast<int>(sizeof kSkippedChunks / 5);

// Chunks the reader does not use, known or unknown, are skipped unread
// whatever length they claim, and a damaged chunk fails the file: libpng
// would otherwise work around it, allocating what a damaged length claims
// before finding out that the file is much shorter.
void SkipUnusedChunks(png_structp png) {
    png_set_benign_errors(png, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
}

}  // namespace

void PngReadFromFile(png_structp png, png_bytep data, size_t length) {
    if (length == 0) return;
    FILE* stream = static_cast<FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, stream) != length) png_error(png, "file ends early");
}

void PngCloseRead() {
    if (g_pngRead.png) {
        png_destroy_read_struct(&g_pngRead.png, g_pngRead.info ? &g_pngRead.info : nullptr, nullptr);
    }
    if (g_pngRead.stream && g_pngRead.ownsStream) std::fclose(g_pngRead.stream);
    g_pngRead = PngReadState{};
}

int OpenPngRead(const char* path, int* width, int* height, size_t* rowBytes, int* channels) {
    PngCloseRead();
    FILE* stream = OpenImageFileForReading(path);
    if (!stream) return 0;
    return OpenPngReadStream(stream, true, path, width, height, rowBytes, channels);
}

int OpenPngReadStream(FILE* stream, bool owned, const char* name, int* width, int* height, size_t* rowBytes,
                      int* channels) {
    PngCloseRead();
    g_pngRead.stream = stream;
    g_pngRead.ownsStream = owned;
    const char* path = name;
    g_pngRead.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, IgnorePngWarning);
    if (g_pngRead.png) g_pngRead.info = png_create_info_struct(g_pngRead.png);
    if (!g_pngRead.png || !g_pngRead.info) {
        PngCloseRead();
        return 0;
    }
    png_structp png = g_pngRead.png;
    png_infop info = g_pngRead.info;
    png_set_read_fn(png, g_pngRead.stream, PngReadFromFile);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    SkipUnusedChunks(png);

    if (setjmp(png_jmpbuf(png))) {
        PngCloseRead();
        return 0;
    }
    png_read_info(png, info);
    const png_uint_32 fileWidth = png_get_image_width(png, info);
    const png_uint_32 fileHeight = png_get_image_height(png, info);
    if (!ImageSizeAllowed(fileWidth, fileHeight)) {
        PngCloseRead();
        return 0;
    }
    const int colourType = png_get_color_type(png, info);
    const int fileDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && fileDepth < 8) png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (fileDepth == 16) png_set_strip_16(png);
    if (fileDepth < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int outChannels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int outType = png_get_color_type(png, info);
    if (outChannels != 1 && outChannels != 3 && outChannels != 4) {
        PngCloseRead();
        return 0;
    }
    if (depth != 8) {
        std::printf("File %s has bit depth %d.\n", path, depth);
        std::puts("Only bit depth of 8 is supported.");
        PngCloseRead();
        return 0;
    }
    if (outType != PNG_COLOR_TYPE_GRAY && outType != PNG_COLOR_TYPE_RGB && outType != PNG_COLOR_TYPE_RGB_ALPHA) {
        std::printf("File %s has unsupported color type.\n", path);
        std::puts("Types GRAY, RGB and RGB_ALPHA are supported.");
        PngCloseRead();
        return 0;
    }
    g_pngRead.rowBytes = png_get_rowbytes(png, info);
    g_pngRead.height = png_get_image_height(png, info);
    if (g_pngRead.height == 0) {
        PngCloseRead();
        return 0;
    }
    *width = static_cast<int>(png_get_image_width(png, info));
    *height = static_cast<int>(g_pngRead.height);
    *rowBytes = g_pngRead.rowBytes;
    *channels = outChannels;
    return 1;
}

int PngReadRows(uint8_t* buffer, uint8_t** rowPointers) {
    png_structp png = g_pngRead.png;
    if (!png) return 0;
    for (png_uint_32 i = 0; i < g_pngRead.height; ++i) rowPointers[i] = buffer + i * g_pngRead.rowBytes;
    if (setjmp(png_jmpbuf(png))) return 0;
    png_read_image(png, rowPointers);
    return 1;
}

namespace {

// Widens pixels of 1 (grey) or 3 (RGB) bytes, packed from the start of
// pixels, to 4 bytes in place, from the last pixel to the first so that no
// byte is overwritten before it is read. RGB pixels matching the key become
// 0, 0, 0, 0.
void WidenToRgba(uint8_t* pixels, size_t count, int channels, int32_t key) {
    for (size_t i = count; i-- > 0;) {
        const uint8_t* in = pixels + i * static_cast<size_t>(channels);
        uint8_t* out = pixels + i * 4;
        uint8_t red = in[0], green = in[0], blue = in[0];
        if (channels == 3) {
            green = in[1];
            blue = in[2];
            if (MatchesKeyColour(red, green, blue, key)) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
        }
        out[3] = 255;
        out[2] = blue;
        out[1] = green;
        out[0] = red;
    }
}

// Decodes the file OpenPngRead or OpenPngReadStream opened into picture.
// The rows are decoded packed into the new picture's own array, which has
// room for them at 4 bytes a pixel, and widened there (every byte is
// written); the picture in hand is replaced only once the file has decoded
// completely.
int DecodeOpenPng(RgbaImage& picture, int width, int height, int channels, int32_t key) {
    RgbaImage decoded;
    std::unique_ptr<uint8_t*[]> rows(new (std::nothrow) uint8_t*[static_cast<size_t>(height)]);
    const bool ok = rows && decoded.ResizeForWriting(width, height) && PngReadRows(decoded.pixels(), rows.get());
    PngCloseRead();
    if (!ok) return 0;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (channels != 4) WidenToRgba(decoded.pixels(), pixelCount, channels, key);
    picture = std::move(decoded);
    return 1;
}

}  // namespace

int RgbaImage::LoadPng(const char* path, int32_t key) {
    int width = 0, height = 0, channels = 0;
    size_t rowBytes = 0;
    if (!OpenPngRead(path, &width, &height, &rowBytes, &channels)) return 0;
    return DecodeOpenPng(*this, width, height, channels, key);
}

int ReadPngFile(FILE* stream, int32_t key, RgbaImage& picture) {
    int width = 0, height = 0, channels = 0;
    size_t rowBytes = 0;
    if (!OpenPngReadStream(stream, false, "", &width, &height, &rowBytes, &channels)) return 0;
    return DecodeOpenPng(picture, width, height, channels, key);
}
