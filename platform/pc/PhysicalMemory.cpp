// The PC board's physical memory: one zero-filled bank of ordinary memory
// in place of the upper memory bank. Nothing else is mapped: the register
// blocks are simulated (SocRegisters.cpp, SimBlitter.cpp).
#include "platform/PhysicalMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <new>

#include "platform/DeviceCatalogue.h"

namespace platform {
namespace {
// The bank is mapped, not allocated: its pages cost nothing until touched,
// and a leak checker does not read 32 MB of pixels at every exit. An
// inaccessible page on each side turns an overrun into a fault.
uint8_t* Bank() {
    static uint8_t* bank = [] {
        const size_t guard = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, kUpperMemoryBytes + 2 * guard, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        uint8_t* start = static_cast<uint8_t*>(p) + guard;
        if (mprotect(start, kUpperMemoryBytes, PROT_READ | PROT_WRITE) != 0) throw std::bad_alloc();
        return start;
    }();
    return bank;
}
}  // namespace

uint8_t* PhysMap(uint32_t physAddr, uint32_t size) {
    if (physAddr < kUpperMemoryPhys) return nullptr;
    uint64_t offset = uint64_t{physAddr} - kUpperMemoryPhys;
    if (offset + size > kUpperMemoryBytes) return nullptr;
    return Bank() + offset;
}

}  // namespace platform
