#include "platform/TempFolder.h"

namespace platform {

const char* ArchiveTempFolder() { return "/mnt/sd/"; }

}  // namespace platform
