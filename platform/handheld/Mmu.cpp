// Loads the handheld's MMU kernel module, mmuhack, as its firmware expects:
// through modprobe on Open2X (marked by "/etc/open2x"), else through insmod
// of "mmuhack.o" from the current folder when "/dev/mmuhack" does not open.
// It does not check what the shell commands report, nor whether the module
// did its work: only whether its device opens.
#include "platform/Mmu.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/DeviceCatalogue.h"
#include "platform/Launcher.h"

namespace platform {
namespace {

bool MmuDeviceOpens() {
    int fd = open(kMmuDevice, O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

bool EnsureMmuModule() {
    if (FILE* marker = std::fopen(kOpen2xMarker, "rb")) {
        std::fclose(marker);
        std::puts("On Open2X modprobing mmuhack.o");
        ShellCommand("/sbin/modprobe mmuhack");
        return true;
    }
    if (MmuDeviceOpens()) return true;
    ShellCommand("/sbin/insmod mmuhack.o");
    return MmuDeviceOpens();
}

}  // namespace platform
