#include "platform/pc/IdentityEeprom.h"

#include <string>

#include "platform/DeviceCatalogue.h"
#include "platform/pc/SimSettings.h"

namespace platform {
namespace {

constexpr uint16_t kStartBit = 0x20;
constexpr uint16_t kModeTransmit = 3;  // status bits 7..6
constexpr uint16_t kModeReceive = 2;

enum class Phase { Idle, Transmit, Receive };

struct Controller {
    uint16_t control = 0;
    uint16_t status = 0;
    uint16_t ownAddress = 0;
    uint16_t data = 0;
    bool pending = false;
    bool startQueued = false;
    Phase phase = Phase::Idle;
    int wordBytes = 0;
    uint16_t wordAddress = 0;
};

Controller g_i2c;

bool EepromPresent() { return !GetSimSettings().identity.empty(); }

uint8_t EepromByte(uint16_t address) {
    const std::string& identity = GetSimSettings().identity;
    if (address < kEepromIdentityWordAddress || address >= kEepromIdentityWordAddress + kEepromIdentityBytes)
        return 0xFF;
    size_t i = address - kEepromIdentityWordAddress;
    return i < identity.size() ? static_cast<uint8_t>(identity[i]) : 0;
}

// One bus step, run whenever the pending bit is clear and something was
// asked for. A device that does not answer leaves the pending bit clear.
void Step() {
    Controller& c = g_i2c;
    if (c.startQueued) {
        c.startQueued = false;
        uint16_t mode = static_cast<uint16_t>((c.status >> 6) & 3);
        bool addressed = EepromPresent() && (c.data & 0xFE) == kEepromDeviceAddress;
        if (!addressed || (mode != kModeTransmit && mode != kModeReceive)) {
            c.phase = Phase::Idle;
            return;
        }
        c.phase = mode == kModeTransmit ? Phase::Transmit : Phase::Receive;
        c.wordBytes = 0;
        c.pending = true;
        return;
    }
    switch (c.phase) {
    case Phase::Transmit:
        // The first two bytes after the address are the word address, high
        // byte first; the EEPROM is read-only here, further bytes are dropped.
        if (c.wordBytes == 0) c.wordAddress = static_cast<uint16_t>((c.data & 0xFF) << 8);
        else if (c.wordBytes == 1) c.wordAddress = static_cast<uint16_t>(c.wordAddress | (c.data & 0xFF));
        ++c.wordBytes;
        c.pending = true;
        break;
    case Phase::Receive:
        c.data = EepromByte(c.wordAddress++);
        c.pending = true;
        break;
    case Phase::Idle:
        break;
    }
}

}  // namespace

uint16_t ReadI2cRegister(uint32_t offset) {
    switch (offset & 0xFFFE) {
    case kRegI2cControl:
        return static_cast<uint16_t>((g_i2c.control & ~kI2cPendingBit) | (g_i2c.pending ? kI2cPendingBit : 0));
    case kRegI2cStatus:
        return g_i2c.status;
    case kRegI2cOwnAddress:
        return g_i2c.ownAddress;
    case kRegI2cData:
        return g_i2c.data;
    default:
        return 0;
    }
}

void WriteI2cRegister(uint32_t offset, uint16_t value) {
    Controller& c = g_i2c;
    switch (offset & 0xFFFE) {
    case kRegI2cControl:
        // The pending bit can only be cleared by a write; clearing it resumes
        // the bus.
        c.control = static_cast<uint16_t>(value & ~kI2cPendingBit);
        if (!(value & kI2cPendingBit)) {
            c.pending = false;
            Step();
        }
        break;
    case kRegI2cStatus:
        c.status = value;
        if (value & kStartBit) {
            c.startQueued = true;
            if (!c.pending) Step();
        } else {
            c.startQueued = false;
            c.phase = Phase::Idle;
        }
        break;
    case kRegI2cOwnAddress:
        c.ownAddress = value;
        break;
    case kRegI2cData:
        c.data = value;
        break;
    default:
        break;
    }
}

}  // namespace platform
