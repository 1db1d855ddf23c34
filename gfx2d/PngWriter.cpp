/*
 * Writes 8-bit RGBA PNG files through libpng over an image-file stream. libpng errors come back by
 * longjmp to SavePngRgba, which then closes the file as failed.
 */
#include "gfx2d/PngWriter.h"

#include <csetjmp>
#include <cstdio>

#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"

// SavePngRgba sets a libpng recovery point (setjmp), so it holds no
// objects with destructors: libpng leaves it by longjmp.

namespace {

void IgnorePngWriteWarning(png_structp, png_const_charp) {}

// A libpng error goes back to the recovery point without a message: the
// result 0 reports it.
[[noreturn]] void QuietPngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

void PngWriteToFile(png_structp png, png_bytep data, size_t length) {
    if (length == 0) return;
    FILE* stream = static_cast<FILE*>(png_get_io_ptr(png));
    // A short write raises a libpng error, which returns to SavePngRgba's recovery point.
    if (std::fwrite(data, 1, length, stream) != length) png_error(png, "write failed");
}

// There is nothing to flush on each call, because SavePngRgba flushes once after the last row.
void PngFlushFile(png_structp) {}

int SavePngRgba(const char* path, const uint8_t* pixels, int width, int height) {
    // Null pixels or a size over the cap fail before any file is opened.
    if (!pixels || !ImageSizeAllowed(width, height)) return 0;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngWriteError, IgnorePngWriteWarning);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    FILE* stream = OpenImageFileForWriting(path);
    if (!stream) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    // This is set after the stream opens, so the error path releases both structs and closes the
    // file as failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        FinishImageFile(stream, false);
        return 0;
    }
    png_set_write_fn(png, stream, PngWriteToFile, PngFlushFile);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The caller's pixels come in B, G, R, A order, and libpng swaps them to RGBA.
    png_set_bgr(png);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    // Buffered write errors only show at flush, so both checks count before the file is finished.
    const bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    return FinishImageFile(stream, written) ? 1 : 0;
}
