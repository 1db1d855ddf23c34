// Headless capture: shown frames saved as PNG files ("frame-000123.png").
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/SimSettings.h"

namespace platform {

// Whether frame number n (the first presented frame is 1) is to be saved.
bool ShouldCapture(const SimSettings& settings, long frame);
// Saves a shown frame into the folder (the settings made it). A failure is
// said in one line on standard error, and nothing more is captured into
// that folder.
bool CaptureFrame(const std::string& folder, long frame, const uint16_t* pixels);
// The file name of a captured frame.
std::string CaptureFileName(long frame);
// Writes width x height RGB565 pixels as an 8-bit RGB PNG file. On failure
// the file is removed and *why says what failed: the system's reason (for
// example "No space left on device"), with libpng's message after it when
// libpng stopped with one ("...; libpng: Write Error").
bool WriteRgb565Png(const std::string& path, const uint16_t* pixels, int width, int height, std::string* why);

}  // namespace platform
