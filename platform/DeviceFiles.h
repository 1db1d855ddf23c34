// Device files and the board's own files, reached by the paths the handheld
// uses ("/dev/GPIO", "/dev/touchscreen/wm97xx", "/dev/batt", "/dev/mmsp2adc",
// "/dev/hda", "/etc/pointercal", "/etc/open2x").
//
// The PC board serves registered simulated devices; any other path is looked
// up under the board's root folder (GP2X_SIM_ROOT) and is absent without one.
// Nothing here ever opens the host's device or configuration files.
#pragma once

#include <sys/types.h>

#include <memory>

namespace platform {

// open(2)-like: a descriptor, or -1 with errno set (ENOENT when absent).
int OpenDevice(const char* path, int flags);
ssize_t ReadDevice(int fd, void* buffer, size_t size);
ssize_t WriteDevice(int fd, const void* buffer, size_t size);
int IoctlDevice(int fd, unsigned long request, void* argument);
int CloseDevice(int fd);
// Whether the path can be opened for reading.
bool DeviceExists(const char* path);

// A simulated device of the PC board.
class SimDevice {
public:
    virtual ~SimDevice() = default;
    virtual ssize_t Read(void* buffer, size_t size) = 0;
    virtual ssize_t Write(const void*, size_t) { return -1; }
    virtual int Ioctl(unsigned long, void*) { return -1; }
};

// Makes path open a fresh device from factory; null removes it.
using SimDeviceFactory = std::unique_ptr<SimDevice> (*)();
void RegisterSimDevice(const char* path, SimDeviceFactory factory);

}  // namespace platform
