// The CPU clock of the GP2X, set through its PLL register.
#pragma once

#include <cstdint>

// The PLL value for a clock in MHz: 200 gives 0x4904, 239 and 240 give 0x5904.
uint16_t CpuPllValue(uint32_t mhz);
void SetCpuClock(uint32_t mhz);
