// Physical memory of the handheld as the system sees it.
#pragma once

#include <cstdint>

namespace platform {

// Upper memory and the frame buffers: physical 0x2000000..0x3FFFFFF.
constexpr uint32_t kPhysBankBase = 0x2000000;
constexpr uint32_t kPhysBankSize = 32u * 1024u * 1024u;

// A pointer to size bytes of physical memory from physAddr, or null when the
// range lies outside what can be mapped. Two mappings of the same physical
// bytes alias each other.
uint8_t* PhysMap(uint32_t physAddr, uint32_t size);
// Releases a mapping (the PC board keeps its bank; nothing happens there).
void PhysUnmap(uint8_t* pointer, uint32_t size);

// The physical address of a pointer from PhysMap, or 0 when it is not one.
uint32_t PhysAddressOf(const void* pointer);

}  // namespace platform
