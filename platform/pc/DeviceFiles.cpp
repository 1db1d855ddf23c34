// The PC board's device files: registered simulated devices, else files under
// the board's root folder, else absent.
#include "platform/DeviceFiles.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/pc/BoardDevices.h"
#include "platform/pc/SimDevice.h"
#include "platform/pc/SimSettings.h"

namespace platform {
namespace {

// Descriptors of simulated devices live far above any real descriptor.
constexpr int kSimFdBase = 0x40000000;

// Starts with the board's own devices: they are in place before the first
// open, whatever order the program's parts start in.
// Both tables live until the process is gone: devices are closed by exit
// handlers that may run after function-local statics are destroyed.
std::map<std::string, SimDeviceFactory>& Registry() {
    static auto* registry = [] {
        auto* devices = new std::map<std::string, SimDeviceFactory>;
        for (const BoardDevice& d : BoardDevices()) (*devices)[d.path] = d.factory;
        return devices;
    }();
    return *registry;
}

std::map<int, std::unique_ptr<SimDevice>>& OpenDevices() {
    static auto* devices = new std::map<int, std::unique_ptr<SimDevice>>;
    return *devices;
}

int g_nextSimFd = kSimFdBase;

SimDevice* Find(int fd) {
    auto it = OpenDevices().find(fd);
    return it == OpenDevices().end() ? nullptr : it->second.get();
}

}  // namespace

void RegisterSimDevice(const char* path, SimDeviceFactory factory) {
    if (factory) Registry()[path] = factory;
    else Registry().erase(path);
}

int OpenDevice(const char* path, int flags) {
    auto it = Registry().find(path);
    if (it != Registry().end()) {
        std::unique_ptr<SimDevice> device = it->second();
        if (!device) {
            errno = ENOENT;
            return -1;
        }
        int fd = g_nextSimFd++;
        OpenDevices()[fd] = std::move(device);
        return fd;
    }
    const std::string& root = GetSimSettings().root;
    if (root.empty() || path[0] != '/') {
        errno = ENOENT;
        return -1;
    }
    std::string hostPath = root + path;
    return open(hostPath.c_str(), flags | O_CLOEXEC);
}

ssize_t ReadDevice(int fd, void* buffer, size_t size) {
    if (fd >= kSimFdBase) {
        SimDevice* d = Find(fd);
        if (!d) {
            errno = EBADF;
            return -1;
        }
        return d->Read(buffer, size);
    }
    return read(fd, buffer, size);
}

ssize_t WriteDevice(int fd, const void* buffer, size_t size) {
    if (fd >= kSimFdBase) {
        SimDevice* d = Find(fd);
        if (!d) {
            errno = EBADF;
            return -1;
        }
        return d->Write(buffer, size);
    }
    return write(fd, buffer, size);
}

int IoctlDevice(int fd, unsigned long request, void* argument) {
    if (fd >= kSimFdBase) {
        SimDevice* d = Find(fd);
        if (!d) {
            errno = EBADF;
            return -1;
        }
        return d->Ioctl(request, argument);
    }
    return ioctl(fd, request, argument);
}

int CloseDevice(int fd) {
    if (fd >= kSimFdBase) {
        if (OpenDevices().erase(fd) == 0) {
            errno = EBADF;
            return -1;
        }
        return 0;
    }
    return close(fd);
}

bool DeviceExists(const char* path) {
    int fd = OpenDevice(path, O_RDONLY);
    if (fd < 0) return false;
    CloseDevice(fd);
    return true;
}

}  // namespace platform
