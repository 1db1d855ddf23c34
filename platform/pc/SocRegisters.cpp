// The PC board's SoC register file: remembers what is written, with the
// display's behaviours: the vertical-sync level in bit 4 of 0x1182, and the
// display start address 0x2912/0x2914, a write of whose high half-word shows
// the buffer at (0x2914 << 16) | 0x2912; 0x0D00..0x0D06 are the I2C
// controller with the identity EEPROM.
#include <cstdint>

#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"
#include "platform/pc/IdentityEeprom.h"
#include "platform/pc/Presenter.h"
#include "platform/pc/VerticalSync.h"

namespace platform {
namespace {

uint16_t g_soc[kSocRegisterSize / 2];

uint16_t& SocWord(uint32_t offset) { return g_soc[(offset & (kSocRegisterSize - 1)) >> 1]; }

}  // namespace

uint16_t SocRead16(uint32_t offset) {
    offset &= 0xFFFE;
    if (IsI2cRegister(offset)) return ReadI2cRegister(offset);
    if (offset == kRegPinLevels) {
        uint16_t v = static_cast<uint16_t>(SocWord(offset) & ~kVerticalSyncBit);
        return ReadVerticalSyncLevel() ? static_cast<uint16_t>(v | kVerticalSyncBit) : v;
    }
    return SocWord(offset);
}

void SocWrite16(uint32_t offset, uint16_t value) {
    offset &= 0xFFFE;
    if (IsI2cRegister(offset)) {
        WriteI2cRegister(offset, value);
        return;
    }
    SocWord(offset) = value;
    if (offset == kRegDisplayStartHigh) {
        PresentBuffer((uint32_t{SocWord(kRegDisplayStartHigh)} << 16) | SocWord(kRegDisplayStartLow));
    }
}

}  // namespace platform
