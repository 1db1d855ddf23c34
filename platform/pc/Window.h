// The board's window: the shown buffer, scaled.
#pragma once

#include <cstdint>

namespace platform {

// Shows a 320 x 240 RGB565 frame, opening the window on first use. Without a
// display (or when the window cannot be made) nothing is shown, and a
// message says so once.
void ShowInWindow(const uint16_t* pixels);

}  // namespace platform
