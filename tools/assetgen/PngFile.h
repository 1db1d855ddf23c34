// Writes pictures as 8-bit PNG files (RGB, or RGBA when some pixel is
// transparent) with libpng.
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

namespace assetgen {

enum class PngChannels { Rgb, Rgba };

// Returns an empty text on success, else what went wrong.
std::string WritePng(const std::string& path, const Bytes8& picture, PngChannels channels);

}  // namespace assetgen
