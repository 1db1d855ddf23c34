// Default frame count for builds without the display board: nothing has
// been presented. The display board's definition takes its place.
#include "platform/Board.h"

namespace platform {

__attribute__((weak)) long PresentedFrameCount() { return 0; }

}  // namespace platform
