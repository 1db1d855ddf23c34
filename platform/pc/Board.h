// What the simulated board tells about the frames it has shown.
#pragma once

namespace platform {

// Frames presented since start (each flip of the shown buffer counts one).
long PresentedFrameCount();

}  // namespace platform
