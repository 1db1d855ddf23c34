// Writes pictures as 24-bit uncompressed BMP files (14-byte file header,
// 40-byte info header, rows bottom-up padded to 4 bytes). Transparent pixels
// are written black, which the game takes as its key colour.
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

namespace assetgen {

// Returns an empty text on success, else what went wrong.
std::string WriteBmp(const std::string& path, const Bytes8& picture);

}  // namespace assetgen
