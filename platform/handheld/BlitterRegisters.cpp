// The handheld's blitter registers: the 256-byte block of "/dev/mem" at
// 0xE0020000, read and written as volatile 32-bit words. The blitter works
// beside the CPU; waiting for it is the driver's business (gfx2d/Blitter.h),
// nothing here waits or checks an operation.
#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"
#include "platform/handheld/RegisterBlock.h"

namespace platform {
namespace {

// Main thread only, like every register access of the system.
volatile uint32_t* g_blitter = nullptr;

volatile uint32_t* Block() {
    if (!g_blitter) g_blitter = static_cast<volatile uint32_t*>(MapRegisterBlock(kBlitterBase, kBlitterSize));
    return g_blitter;
}

}  // namespace

uint32_t BlitRead32(uint32_t offset) { return Block()[(offset & (kBlitterSize - 1)) >> 2]; }

void BlitWrite32(uint32_t offset, uint32_t value) { Block()[(offset & (kBlitterSize - 1)) >> 2] = value; }

const void* BlitterBlockAddress() { return const_cast<const uint32_t*>(Block()); }

}  // namespace platform
