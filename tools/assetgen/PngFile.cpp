/*
 * Saves an 8-bit picture as a PNG through libpng. The picture's pixels are packed as RGB, or as
 * RGBA when alpha is kept. WritePng owns the file and the libpng structures. WriteRows does the
 * work that libpng may abort by long jump. Errors come back as a message, and an empty string
 * means success.
 */
#include "tools/assetgen/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// Closes the file on every return path of WritePng, including the error returns.
struct FileCloser {
    FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};

// libpng reports errors by long jump; everything that needs releasing on
// that path is held outside the function that sets the jump point.
bool WriteRows(png_structp png, png_infop info, FILE* f, const Bytes8& picture, PngChannels channels,
               std::vector<png_bytep>& rows, std::vector<uint8_t>& packed) {
    // libpng jumps back here on any error. The vectors belong to the caller because a long jump
    // would skip the destructors of locals declared in this function.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    int type = channels == PngChannels::Rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // In Rgb mode the fourth (alpha) byte of each source pixel is dropped. The loop assumes rgba
    // holds four bytes for every pixel.
    const size_t n = channels == PngChannels::Rgba ? 4 : 3;
    packed.resize(static_cast<size_t>(picture.width) * picture.height * n);
    for (size_t p = 0, q = 0; p < picture.rgba.size(); p += 4, q += n)
        for (size_t k = 0; k < n; ++k) packed[q + k] = picture.rgba[p + k];
    // Each row pointer points into packed, so packed must not be resized after this.
    rows.resize(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[static_cast<size_t>(y)] = packed.data() + static_cast<size_t>(y) * picture.width * n;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string WritePng(const std::string& path, const Bytes8& picture, PngChannels channels) {
    if (picture.width <= 0 || picture.height <= 0) return "empty picture for " + path;
    FileCloser file{std::fopen(path.c_str(), "wb")};
    if (!file.f) return "cannot open " + path + " for writing";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return "libpng could not start for " + path;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng could not start for " + path;
    }
    std::vector<png_bytep> rows;
    std::vector<uint8_t> packed;
    bool ok = WriteRows(png, info, file.f, picture, channels, rows, packed);
    // Both libpng structures are freed whether writing worked or not, and before any return.
    png_destroy_write_struct(&png, &info);
    if (!ok) return "libpng failed to write " + path;
    // A flush error or stream error catches writes that failed in stdio's buffer, which libpng
    // would not have seen.
    if (std::fflush(file.f) != 0 || std::ferror(file.f)) return "write error on " + path;
    return {};
}

}  // namespace assetgen
