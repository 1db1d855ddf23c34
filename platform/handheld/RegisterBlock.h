// A register block of the handheld, mapped from "/dev/mem" at its first use
// and kept for the process's life. Nothing on the handheld works without its
// registers, so a block that cannot be mapped ends the program with a message
// (without exit handlers: they would touch the registers again).
#pragma once

#include <cstdint>

namespace platform {

volatile void* MapRegisterBlock(uint32_t physAddr, uint32_t size);

}  // namespace platform
