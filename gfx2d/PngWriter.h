// Writing 8-bit RGBA PNG files through libpng.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>

// Writes width x height pixels as an 8-bit RGBA PNG (colour type 6, not
// interlaced). pixels holds 4 bytes a pixel in the order B, G, R, A, rows
// top-down, width x 4 bytes a row. libpng's structures are created before
// the file is touched; a failure after the file was opened (a libpng error
// or a failed write) drops what was written and leaves an earlier file of
// that name as it was. Sizes outside the image-size cap write nothing.
// 1 written, 0 not.
int SavePngRgba(const char* path, const uint8_t* pixels, int width, int height);

// The write and flush callbacks handed to libpng. A short write raises a
// libpng error; flushing is left to the close of the stream.
void PngWriteToFile(png_structp png, png_bytep data, size_t length);
void PngFlushFile(png_structp png);
