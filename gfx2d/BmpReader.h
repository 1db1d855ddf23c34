// Reading BMP files into an RgbaImage, or straight into a Surface16.
//
// Accepted: a 12-byte core header or a 40-byte info header; 1, 4, 8, 24 and
// 32 bits a pixel; rows bottom-up, or top-down when the info header's
// height is negative. Pixel data are uncompressed rows (files with colour
// masks are read as B, G, R, X; run-length files are refused), read
// directly after the palette.
// RgbaImage::LoadBmp opens a file by name and reads it with ReadBmpFile.
//
// The image slots take BMP files straight into their Surface16, each row
// converted to the screen's format as it is read (no picture in between);
// the result is what Surface16::FromRgba builds from the picture the
// RgbaImage reader gives.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gfx2d/RgbaImage.h"

class Surface16;

// Reads the BMP file open on stream (positioned at its start) into picture;
// pixels matching key (unless kNoKeyColour) become 0, 0, 0, 0. False for a
// file that is not a readable BMP: damaged, truncated, of an unsupported
// kind, or of a size beyond the image-size cap. The picture is then left
// as it was.
bool ReadBmpFile(FILE* stream, int32_t key, RgbaImage& picture);

// What reading a BMP file into a Surface16 came to.
enum class BmpToSurface {
    kBuilt,    // the image holds the file's picture
    kNotRead,  // not a readable BMP file (as ReadBmpFile above refuses it)
    kNoMemory  // readable, but upper memory is short: "Out of memory", image empty
};

// Reads the BMP file open on stream (positioned at its start) into image,
// as Surface16::FromRgba (image, key, whole picture) builds it from the
// picture ReadBmpFile (stream, key, picture) reads: pixels matching key
// (unless kNoKeyColour) become the image's key and mark their rows. The
// headers are read and checked before the image is emptied, so a file
// refused there leaves the image as it was; one that breaks off while its
// rows are read (the file shrank after its length was taken) leaves it
// empty, its key as it was.
BmpToSurface ReadBmpFile(FILE* stream, int32_t key, Surface16& image);
// The same for a file by name, opened as RgbaImage::LoadBmp opens it; a
// file that does not open is kNotRead.
BmpToSurface LoadBmpFile(const char* path, int32_t key, Surface16& image);
