// The PC board's SoC register file: remembers what is written.
#include <cstdint>

#include "platform/Registers.h"

namespace platform {
namespace {
uint16_t g_soc[0x10000 / 2];
}

uint16_t SocRead16(uint32_t offset) { return g_soc[(offset & 0xFFFF) >> 1]; }

void SocWrite16(uint32_t offset, uint16_t value) { g_soc[(offset & 0xFFFF) >> 1] = value; }

}  // namespace platform
