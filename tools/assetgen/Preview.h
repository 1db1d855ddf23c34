// Pictures for a person to judge the data files by: a contact sheet of every
// picture, and mock-ups of the table screen in its main phases composed at
// the game's positions the way the runtime draws them (key colours, font
// grid cutting, one character cell per character).
#pragma once

#include <string>

#include "tools/assetgen/AssetSet.h"

namespace assetgen {

Image DrawContactSheet(const AssetSet& set);
Image DrawTablePreview(const AssetSet& set);

// Writes the picture as an RGB PNG; returns an empty text on success.
std::string WritePreview(const std::string& path, const Image& image);

}  // namespace assetgen
