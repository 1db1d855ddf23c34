// The PC board's physical memory: one zero-filled bank of ordinary memory
// in place of the upper memory bank. Nothing else is mapped: the register
// blocks are simulated (SocRegisters.cpp, SimBlitter.cpp).
#include "platform/PhysicalMemory.h"

#include <cstdlib>
#include <new>

#include "platform/DeviceCatalogue.h"

namespace platform {
namespace {
uint8_t* Bank() {
    static uint8_t* bank = [] {
        void* p = std::calloc(kUpperMemoryBytes, 1);
        if (!p) throw std::bad_alloc();
        return static_cast<uint8_t*>(p);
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
