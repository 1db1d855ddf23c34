// What the board tells about the display beyond its registers.
#pragma once

#include <cstdint>

namespace platform {

// Frames presented so far: every write of the display-start high half-word
// shows a buffer, the display's opening included (that one is frame 1).
uint64_t PresentedFrameCount();

}  // namespace platform
