// Loading a picture, or an image, from an image file of either kind.
#pragma once

#include <cstdint>

#include "gfx2d/RgbaImage.h"

class Surface16;

// Reads path as a BMP file and, when that fails, as a PNG file
// (RgbaImage::LoadBmp, then RgbaImage::LoadPng) with the key colour.
// 1 when either succeeded with a picture of at least one pixel; 0
// otherwise, with the picture emptied. A file that is there (under the name
// or in another letter case) but holds no picture either reader takes is
// logged (LogDecodeFailure) under the name asked for, with the reason:
// for a PNG file whose header declares a size beyond the cap of
// gfx2d/ImageLimits.h, that size and the limit ("40000x1 pixels, more than
// the 32767 a side this runtime takes").
int LoadImageFile(RgbaImage& picture, const char* path, int32_t key);

// Builds image from path as LoadImageFile and then Surface16::FromRgba
// (image, key, whole picture) would: a BMP file straight into the image
// (ReadBmpFile), else a PNG file through a picture. 1 when the image holds
// the picture. 0 when neither reader took the file (logged as above): the
// image is then as it was, unless a BMP file broke off in its rows (the
// image is then empty). 0 with the image empty and "Out of memory" when
// upper memory is short.
int LoadImageFile(Surface16& image, const char* path, int32_t key);
