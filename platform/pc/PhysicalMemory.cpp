// The PC board's physical memory: one zero-filled 32 MB bank.
#include "platform/PhysicalMemory.h"

#include <cstdlib>
#include <new>

namespace platform {
namespace {
uint8_t* Bank() {
    static uint8_t* bank = [] {
        void* p = std::calloc(kPhysBankSize, 1);
        if (!p) throw std::bad_alloc();
        return static_cast<uint8_t*>(p);
    }();
    return bank;
}
}  // namespace

uint8_t* PhysMap(uint32_t physAddr, uint32_t size) {
    if (physAddr < kPhysBankBase) return nullptr;
    uint64_t offset = uint64_t{physAddr} - kPhysBankBase;
    if (offset + size > kPhysBankSize) return nullptr;
    return Bank() + offset;
}

void PhysUnmap(uint8_t*, uint32_t) {}

uint32_t PhysAddressOf(const void* pointer) {
    const uint8_t* p = static_cast<const uint8_t*>(pointer);
    const uint8_t* bank = Bank();
    if (p < bank || p >= bank + kPhysBankSize) return 0;
    return kPhysBankBase + static_cast<uint32_t>(p - bank);
}

}  // namespace platform
