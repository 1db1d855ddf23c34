/*
 * Turns a clock in MHz into a PLL register value and writes it to the CPU PLL register.
 */
#include "gfx2d/CpuClock.h"

#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"

uint16_t CpuPllValue(uint32_t mhz) {
    // For 200 MHz: 600000000 / 7372800 = 81, and 81 - 8 = 73 = 0x49, which gives 0x4904.
    const uint32_t m = (mhz * 3000000u) / 7372800u;
    return static_cast<uint16_t>((((m - 8) & 0xFFu) << 8) + 0x04u);
}

void SetCpuClock(uint32_t mhz) { platform::SocWrite16(platform::kRegCpuPll, CpuPllValue(mhz)); }
