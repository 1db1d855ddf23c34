// The hardware identity: 24 bytes read from the identity EEPROM (I2C device
// address 0xA0, word address 0x0020) through the SoC's I2C controller.
#pragma once

// Fills buffer (at least 25 bytes) with the identity bytes that arrived,
// zero-terminated. 1 when all 24 arrived, else 0. Each wait for the
// controller gives up after 10,000,000 reads; the controller is always
// stopped and reset. Before the display is open (the register block is not
// mapped yet) nothing is read and the result is 0.
int ReadHardwareId(char* buffer);

// One wait for the controller's pending bit, without a transfer: 1 when it
// came within the 10,000,000 reads, else 0 (also before the display is open).
int PollI2cReady();
