// A simulated device of the PC board: what stands behind a device path that
// the system opens through platform/DeviceFiles.h. A fresh device is made
// at every open and destroyed at its close.
#pragma once

#include <sys/types.h>

#include <memory>

namespace platform {

class SimDevice {
public:
    virtual ~SimDevice() = default;
    virtual ssize_t Read(void* buffer, size_t size) = 0;
    virtual ssize_t Write(const void*, size_t) { return -1; }
    virtual int Ioctl(unsigned long, void*) { return -1; }
};

// Makes path open a fresh device from factory; null removes it. A factory
// may give null: the device is then absent.
using SimDeviceFactory = std::unique_ptr<SimDevice> (*)();
void RegisterSimDevice(const char* path, SimDeviceFactory factory);

}  // namespace platform
