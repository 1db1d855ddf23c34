// The handheld's SoC registers: the 64 KB block of "/dev/mem" at 0xC0000000,
// read and written as volatile 16-bit words. Nothing is remembered, checked
// or simulated: every access goes straight to the hardware.
#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"
#include "platform/handheld/RegisterBlock.h"

namespace platform {
namespace {

// Main thread only, like every register access of the system.
volatile uint16_t* g_soc = nullptr;

volatile uint16_t& Reg(uint32_t offset) {
    if (!g_soc) g_soc = static_cast<volatile uint16_t*>(MapRegisterBlock(kSocRegisterBase, kSocRegisterSize));
    return g_soc[(offset & (kSocRegisterSize - 1)) >> 1];
}

}  // namespace

uint16_t SocRead16(uint32_t offset) { return Reg(offset); }

void SocWrite16(uint32_t offset, uint16_t value) { Reg(offset) = value; }

}  // namespace platform
