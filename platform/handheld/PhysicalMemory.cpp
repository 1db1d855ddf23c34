// The handheld's physical memory: "/dev/mem", opened read-write once and
// mapped shared, readable and writable, for every request. Mappings are never
// removed and the descriptor stays open (the display and the upper memory
// allocator keep theirs for the process's life); a range that cannot be
// mapped is reported on standard error and gives null.
#include "platform/PhysicalMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

int g_memory = -1;

}  // namespace

uint8_t* PhysMap(uint32_t physAddr, uint32_t size) {
    if (g_memory < 0) g_memory = open("/dev/mem", O_RDWR | O_CLOEXEC);
    // mmap takes whole pages: map from the page start, hand out the address.
    const uint32_t page = static_cast<uint32_t>(sysconf(_SC_PAGESIZE));
    const uint32_t lead = physAddr % page;
    void* p = MAP_FAILED;
    if (g_memory >= 0) {
        p = mmap(nullptr, size + lead, PROT_READ | PROT_WRITE, MAP_SHARED, g_memory, static_cast<off_t>(physAddr - lead));
    }
    if (p == MAP_FAILED) {
        std::fprintf(stderr, "/dev/mem: cannot map %u bytes at 0x%08x: %s\n", size, physAddr, std::strerror(errno));
        return nullptr;
    }
    return static_cast<uint8_t*>(p) + lead;
}

}  // namespace platform
