// The SoC register block (16-bit registers, 64 KB) and the blitter's
// registers (32-bit, 256 bytes), at the offsets of platform/DeviceCatalogue.h.
// On the handheld they are the blocks of "/dev/mem", each mapped at its first
// use and kept for the process's life. On the PC a write can start the
// simulated blitter or move the shown frame buffer.
#pragma once

#include <cstdint>

namespace platform {

uint16_t SocRead16(uint32_t offset);
void SocWrite16(uint32_t offset, uint16_t value);

uint32_t BlitRead32(uint32_t offset);
void BlitWrite32(uint32_t offset, uint32_t value);

// Where the blitter's registers are mapped, for the display's log line; the
// PC board, which maps nothing, gives the block's physical address.
const void* BlitterBlockAddress();

}  // namespace platform
