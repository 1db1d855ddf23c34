// Reading PNG files through libpng.
//
// libpng reads through PngReadFromFile over a buffered stream. The read
// state is process-wide (one PNG open at a time): OpenPngRead opens a file
// and reads its header, PngReadRows decodes the pixels, PngCloseRead
// releases everything. RgbaImage::LoadPng is the only user.
//
// Palette files, grey files below 8 bits and transparency chunks are
// expanded, 16-bit samples are cut to 8 bits and interlaced files are
// de-interlaced, so the rows hold 1 (grey), 3 (RGB) or 4 (RGBA) bytes a
// pixel. Grey with alpha is refused.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>

// Opens path and reads the PNG header. On success hands out the size, the
// bytes a decoded row takes and the channel count (1, 3 or 4) and returns
// 1; the file stays open for PngReadRows. Returns 0, with the read state
// released, when the file is missing, is not a PNG file, is of an
// unsupported kind or exceeds the image-size cap.
int OpenPngRead(const char* path, int* width, int* height, size_t* rowBytes, int* channels);
// Decodes every row of the open file into buffer (height x rowBytes bytes);
// rowPointers must have room for height pointers. 1 on success; 0 when the
// file turns out damaged or truncated (PngCloseRead must still be called).
int PngReadRows(uint8_t* buffer, uint8_t** rowPointers);
// Releases the read state; harmless when nothing is open.
void PngCloseRead();

// The read callback handed to libpng: reads length bytes from the open
// stream, raising a libpng error when the file ends early.
void PngReadFromFile(png_structp png, png_bytep data, size_t length);
