// Device files and the board's own files, reached by the paths the handheld
// uses ("/dev/GPIO", "/dev/touchscreen/wm97xx", "/dev/batt", "/dev/mmsp2adc",
// "/dev/hda", "/etc/pointercal", "/etc/open2x").
//
// On the handheld these are the C library's own calls on the real files. The
// PC board serves its simulated devices (platform/pc/SimDevice.h); any other
// path is looked up under the board's root folder (GP2X_SIM_ROOT) and is
// absent without one, so the PC build never opens the host's device or
// configuration files.
#pragma once

#include <sys/types.h>

namespace platform {

// open(2)-like: a descriptor, or -1 with errno set (ENOENT when absent).
int OpenDevice(const char* path, int flags);
ssize_t ReadDevice(int fd, void* buffer, size_t size);
ssize_t WriteDevice(int fd, const void* buffer, size_t size);
int IoctlDevice(int fd, unsigned long request, void* argument);
int CloseDevice(int fd);
// Whether the path exists: stat on the handheld; on the PC board, whether it
// opens for reading.
bool DeviceExists(const char* path);

}  // namespace platform
