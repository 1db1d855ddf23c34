// The board's side of showing a frame: counting it, the window, the capture.
#pragma once

#include <cstdint>

namespace platform {

// Shows the 320 x 240 RGB565 buffer at a physical address.
void PresentBuffer(uint32_t physAddress);

// Called on the program's thread after every presented frame with the count
// of presented frames: for tools that watch a whole run from inside the
// process (the soak benchmark). Null, the default: nothing is called.
using FrameObserver = void (*)(long presented);
void SetFrameObserver(FrameObserver observer);

}  // namespace platform
