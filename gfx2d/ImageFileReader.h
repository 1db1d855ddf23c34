// Loading a picture from an image file of either kind.
#pragma once

#include <cstdint>

#include "gfx2d/RgbaImage.h"

// Reads path as a BMP file and, when that fails, as a PNG file
// (RgbaImage::LoadBmp, then RgbaImage::LoadPng) with the key colour.
// 1 when either succeeded with a picture of at least one pixel; 0
// otherwise, with the picture emptied. A file that is there but holds no
// picture either reader takes is logged (LogDecodeFailure).
int LoadImageFile(RgbaImage& picture, const char* path, int32_t key);
