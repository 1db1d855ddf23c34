// The board's I2C controller (SoC registers 0x0D00 control, 0x0D02 status,
// 0x0D04 own address, 0x0D06 data) with the identity EEPROM at device
// address 0xA0.
//
// The controller works like the handheld's: writing the status register
// with the start bit (0x20) sends a start and the address byte held in the
// data register, as master transmitter (0xF0) or receiver (0xB0); writing
// the control register with the pending bit (0x10) clear resumes the bus,
// which sends the data byte, or receives the next byte into the data
// register. When a step is done the pending bit is set again. A start
// written while the pending bit is set waits for it to be cleared. A status
// without the start bit stops the bus.
//
// Without GP2X_SIM_ID nothing answers on the bus: the pending bit never
// comes, so every wait of the reader times out. With it the EEPROM holds the
// setting's first 24 bytes (zero-padded) at word address 0x0020; every other
// byte reads 0xFF.
#pragma once

#include <cstdint>

#include "platform/DeviceCatalogue.h"

namespace platform {

inline bool IsI2cRegister(uint32_t offset) { return offset >= kRegI2cControl && offset <= kRegI2cData; }

uint16_t ReadI2cRegister(uint32_t offset);
void WriteI2cRegister(uint32_t offset, uint16_t value);

}  // namespace platform
