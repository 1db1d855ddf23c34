// The handheld's device files are the real ones: the C library's open, read,
// write, ioctl and close on the path as given. No simulated device and no
// root folder stand in between, and nothing is retried.
#include "platform/DeviceFiles.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenDevice(const char* path, int flags) { return open(path, flags | O_CLOEXEC); }

ssize_t ReadDevice(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }

ssize_t WriteDevice(int fd, const void* buffer, size_t size) { return write(fd, buffer, size); }

int IoctlDevice(int fd, unsigned long request, void* argument) { return ioctl(fd, request, argument); }

int CloseDevice(int fd) { return close(fd); }

bool DeviceExists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

}  // namespace platform
