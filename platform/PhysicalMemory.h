// Physical memory of the handheld as the system sees it: the upper memory
// bank with the frame buffers in it (platform/DeviceCatalogue.h).
#pragma once

#include <cstdint>

namespace platform {

// A pointer to size bytes of physical memory from physAddr, or null when the
// range cannot be mapped (on the PC board: when it leaves the bank). Two
// mappings of the same physical bytes alias each other. A mapping lasts as
// long as the process.
uint8_t* PhysMap(uint32_t physAddr, uint32_t size);

}  // namespace platform
