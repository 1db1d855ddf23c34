#include "core/DriveIdentity.h"

#include <fcntl.h>
#include <linux/hdreg.h>

#include <cstring>

#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"

namespace {

// The drive-identity request answers with the first 142 bytes of the
// drive's identity block; the buffer has room for the whole 512-byte block.
constexpr size_t kRecordBytes = 142;
constexpr size_t kBlockBytes = 512;
constexpr size_t kTextOffset = 40;

}  // namespace

bool ReadDriveIdentityText(StringValue& text) {
    int fd = platform::OpenDevice(platform::kDriveDevice, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char record[kBlockBytes] = {};
    int answer = platform::IoctlDevice(fd, HDIO_OBSOLETE_IDENTITY, record);
    platform::CloseDevice(fd);
    if (answer < 0) return false;
    const char* start = reinterpret_cast<const char*>(record) + kTextOffset;
    char bounded[kRecordBytes - kTextOffset + 1];
    size_t n = strnlen(start, kRecordBytes - kTextOffset);
    std::memcpy(bounded, start, n);
    bounded[n] = 0;
    text = bounded;
    return true;
}
