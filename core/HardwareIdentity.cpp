/*
 * Drives the SoC's I2C controller register by register to read the identity bytes from the EEPROM.
 * ReadHardwareId sets the own address and enables the controller. Transfer sends the device and
 * both word-address bytes, restarts as receiver and collects one byte per pending bit.
 * ReadHardwareId then stops and resets the controller whatever Transfer returned. Every wait is
 * the busy loop of WaitPending over the control register.
 */
#include "core/HardwareIdentity.h"

#include <cstdint>

#include "gfx2d/Gp2xScreen.h"
#include "platform/Clock.h"
#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"

namespace {

using platform::kI2cPendingBit;
using platform::kRegI2cControl;
using platform::kRegI2cData;
using platform::kRegI2cOwnAddress;
using platform::kRegI2cStatus;
using platform::SocRead16;
using platform::SocWrite16;

constexpr uint16_t kControlResume = 0xEF;     // pending bit clear: go on
constexpr uint16_t kControlReset = 0x40;
constexpr uint16_t kStatusEnable = 0x10;
constexpr uint16_t kStatusStartTransmit = 0xF0;  // start as master transmitter
constexpr uint16_t kStatusStartReceive = 0xB0;   // start as master receiver
constexpr uint16_t kStatusStop = 0x90;
constexpr int kWaitReads = 10000000;
constexpr int64_t kFinishSleepUs = 10000;

// The SoC register block exists once the display is open.
bool RegistersMapped() { return g_gp2xScreen.IsOpen(); }

// Busy-waits by reading the control register, with no sleep, until the pending bit is set; false
// after kWaitReads reads.
bool WaitPending() {
    for (int i = 0; i < kWaitReads; ++i) {
        if (SocRead16(kRegI2cControl) & kI2cPendingBit) return true;
    }
    return false;
}

// The transfer itself; false at the first wait that times out.
bool Transfer(char* buffer) {
    const uint16_t device = platform::kEepromDeviceAddress;
    const uint16_t word = platform::kEepromIdentityWordAddress;
    SocWrite16(kRegI2cData, device);
    SocWrite16(kRegI2cStatus, kStatusStartTransmit);
    if (!WaitPending()) return false;
    // The word address goes high byte first, then low byte, each followed by a resume that sends
    // it.
    SocWrite16(kRegI2cData, static_cast<uint16_t>(word >> 8));
    SocWrite16(kRegI2cControl, kControlResume);
    if (!WaitPending()) return false;
    SocWrite16(kRegI2cData, static_cast<uint16_t>(word & 0xFF));
    SocWrite16(kRegI2cControl, kControlResume);
    if (!WaitPending()) return false;
    SocWrite16(kRegI2cData, device);
    SocWrite16(kRegI2cStatus, kStatusStartReceive);
    SocWrite16(kRegI2cControl, kControlResume);
    if (!WaitPending()) return false;
    for (int n = 0; n < platform::kEepromIdentityBytes; ++n) {
        SocWrite16(kRegI2cControl, kControlResume);
        if (!WaitPending()) return false;
        buffer[n] = static_cast<char>(SocRead16(kRegI2cData) & 0xFF);
        // Terminating after each byte leaves a partial read as a complete text; writing byte n+1
        // is why the buffer needs one byte more than the identity.
        buffer[n + 1] = 0;
    }
    return true;
}

}  // namespace

int ReadHardwareId(char* buffer) {
    // Cleared first, so a 0 result from the unmapped case leaves an empty text.
    buffer[0] = 0;
    if (!RegistersMapped()) return 0;
    SocWrite16(kRegI2cControl, kControlResume);
    SocWrite16(kRegI2cOwnAddress, platform::kEepromDeviceAddress);
    SocWrite16(kRegI2cStatus, kStatusEnable);
    bool complete = Transfer(buffer);
    // Stop, resume, a 10 ms pause and reset run even after a timeout, so the next read starts from
    // a reset controller.
    SocWrite16(kRegI2cStatus, kStatusStop);
    SocWrite16(kRegI2cControl, kControlResume);
    platform::SleepMicroseconds(kFinishSleepUs);
    SocWrite16(kRegI2cControl, kControlReset);
    SocWrite16(kRegI2cStatus, 0);
    return complete ? 1 : 0;
}

int PollI2cReady() {
    if (!RegistersMapped()) return 0;
    return WaitPending() ? 1 : 0;
}
