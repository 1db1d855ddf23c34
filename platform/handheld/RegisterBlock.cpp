/*
 * Maps a register block through PhysMap; a null mapping ends the process at once with a line on
 * standard error.
 */
#include "platform/handheld/RegisterBlock.h"

#include <cstdio>
#include <cstdlib>

#include "platform/PhysicalMemory.h"

namespace platform {

volatile void* MapRegisterBlock(uint32_t physAddr, uint32_t size) {
    uint8_t* block = PhysMap(physAddr, size);
    if (!block) {
        std::fprintf(stderr, "No registers at 0x%08x: the program stops\n", physAddr);
        std::fflush(stdout);
        // _Exit runs no exit handlers, so standard output is flushed by hand just before it.
        std::_Exit(EXIT_FAILURE);
    }
    return block;
}

}  // namespace platform
