// The handheld unpacks archive entries onto the SD card. The folder is
// neither made nor cleaned here: it is the card's mount point.
#include "platform/TempFolder.h"

namespace platform {

const char* ArchiveTempFolder() { return "/mnt/sd/"; }

}  // namespace platform
