// The board's side of showing a frame: counting it, the window, the capture.
#pragma once

#include <cstdint>

namespace platform {

// Shows the 320 x 240 RGB565 buffer at a physical address.
void PresentBuffer(uint32_t physAddress);

}  // namespace platform
