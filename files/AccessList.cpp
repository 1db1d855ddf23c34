#include "files/AccessList.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

#include "core/LittleEndian.h"

namespace {

constexpr const char* kAttribute = "system.posix_acl_access";

// The stored form: a 4-byte version (2), then 8-byte entries of a 16-bit
// tag, 16-bit permissions (rwx as 4, 2, 1) and a 32-bit user or group id,
// all low byte first.
constexpr size_t kHeaderSize = 4;
constexpr size_t kEntrySize = 8;
constexpr uint16_t kOwningGroupEntry = 0x04;
constexpr uint16_t kMaskEntry = 0x10;

}  // namespace

bool ReadAccessList(int fd, std::string* list) {
    list->clear();
    char buffer[4096];
    ssize_t n = fgetxattr(fd, kAttribute, buffer, sizeof buffer);
    if (n < 0 && errno == EBADF) {
        // A descriptor that only names the file (O_PATH) is read through
        // its entry in /proc.
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        n = getxattr(path, kAttribute, buffer, sizeof buffer);
    }
    if (n >= 0) {
        list->assign(buffer, static_cast<size_t>(n));
        return true;
    }
    return errno == ENODATA || errno == ENOTSUP;
}

bool WriteAccessList(int fd, const std::string& list) {
    if (!list.empty()) return fsetxattr(fd, kAttribute, list.data(), list.size(), 0) == 0;
    return fremovexattr(fd, kAttribute) == 0 || errno == ENODATA || errno == ENOTSUP;
}

mode_t PermissionsWithoutList(const std::string& list, mode_t mode) {
    if (list.size() < kHeaderSize) return mode;
    unsigned owningGroup = (mode >> 3) & 7;
    unsigned mask = 7;
    const auto* bytes = reinterpret_cast<const unsigned char*>(list.data());
    for (size_t at = kHeaderSize; at + kEntrySize <= list.size(); at += kEntrySize) {
        const uint16_t tag = LoadLe16(bytes + at);
        const unsigned permissions = LoadLe16(bytes + at + 2) & 7u;
        if (tag == kOwningGroupEntry) owningGroup = permissions;
        if (tag == kMaskEntry) mask = permissions;
    }
    return (mode & 0707) | ((owningGroup & mask) << 3);
}
