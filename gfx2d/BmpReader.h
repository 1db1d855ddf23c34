// Reading BMP files into an RgbaImage.
//
// Accepted: a 12-byte core header or a 40-byte info header; 1, 4, 8, 24 and
// 32 bits a pixel; rows bottom-up, or top-down when the info header's
// height is negative. Pixel data are uncompressed rows (files with colour
// masks are read as B, G, R, X; run-length files are refused), read
// directly after the palette.
// RgbaImage::LoadBmp opens a file by name and reads it with ReadBmpFile.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gfx2d/RgbaImage.h"

// Reads the BMP file open on stream (positioned at its start) into picture;
// pixels matching key (unless kNoKeyColour) become 0, 0, 0, 0. False for a
// file that is not a readable BMP: damaged, truncated, of an unsupported
// kind, or of a size beyond the image-size cap. The picture is then left
// as it was.
bool ReadBmpFile(FILE* stream, int32_t key, RgbaImage& picture);
