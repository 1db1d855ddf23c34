// Reading PNG files through libpng.
//
// libpng reads through PngReadFromFile over a buffered stream. The read
// state is process-wide (one PNG open at a time): OpenPngRead opens a file
// and reads its header, PngReadRows decodes the pixels, PngCloseRead
// releases everything. RgbaImage::LoadPng (by name) and ReadPngFile (on an
// open stream) are the users.
//
// Palette files, grey files below 8 bits and transparency chunks are
// expanded, 16-bit samples are cut to 8 bits and interlaced files are
// de-interlaced, so the rows hold 1 (grey), 3 (RGB) or 4 (RGBA) bytes a
// pixel. Grey with alpha is refused.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "gfx2d/RgbaImage.h"

// Opens path and reads the PNG header. On success hands out the size, the
// bytes a decoded row takes and the channel count (1, 3 or 4) and returns
// 1; the file stays open for PngReadRows. Returns 0, with the read state
// released, when the file is missing, is not a PNG file, is of an
// unsupported kind or exceeds the image-size cap.
int OpenPngRead(const char* path, int* width, int* height, size_t* rowBytes, int* channels);
// The same over a stream positioned at the file's start; PngCloseRead
// closes it when owned is true. name only goes into the log lines.
int OpenPngReadStream(FILE* stream, bool owned, const char* name, int* width, int* height, size_t* rowBytes,
                      int* channels);
// Decodes every row of the open file into buffer (height x rowBytes bytes);
// rowPointers must have room for height pointers. 1 on success; 0 when the
// file turns out damaged or truncated (PngCloseRead must still be called).
int PngReadRows(uint8_t* buffer, uint8_t** rowPointers);
// Releases the read state; harmless when nothing is open.
void PngCloseRead();

// Reads the PNG file open on stream (positioned at its start) into picture,
// as RgbaImage::LoadPng reads a file by name. 1 on success; 0 on failure,
// with the picture left as it was. The stream stays open.
int ReadPngFile(FILE* stream, int32_t key, RgbaImage& picture);

// The read callback handed to libpng: reads length bytes from the open
// stream, raising a libpng error when the file ends early.
void PngReadFromFile(png_structp png, png_bytep data, size_t length);
