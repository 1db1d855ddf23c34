// The two full-screen pictures: the table background ("cadre2.PNG") and the
// title screen ("titre.png"), both 320 x 240 and fully opaque.
#pragma once

#include "tools/assetgen/Image.h"

namespace assetgen {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

Image DrawTableBackground();
Image DrawTitleScreen();

}  // namespace assetgen
