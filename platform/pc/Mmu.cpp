// The PC board needs no MMU module: its memory bank is ordinary memory.
#include "platform/Mmu.h"

namespace platform {

bool EnsureMmuModule() { return true; }

}  // namespace platform
