// The PC board has no MMU module: nothing to load.
#include "platform/Mmu.h"

namespace platform {

bool LoadMmuModule() { return true; }

}  // namespace platform
