// The handheld's devices as the system knows them: physical addresses,
// register offsets, device files and the launcher. Everything here is reached
// only through platform/ (PhysicalMemory.h, Registers.h, DeviceFiles.h,
// Mmu.h, Launcher.h); on the PC the simulated board stands in for each.
#pragma once

#include <cstdint>

namespace platform {

// Physical memory ("/dev/mem", mapped read-write and shared on the handheld).
constexpr uint32_t kSocRegisterBase = 0xC0000000;  // 64 KB of 16-bit registers
constexpr uint32_t kSocRegisterSize = 0x10000;
constexpr uint32_t kBlitterBase = 0xE0020000;      // 256 bytes of 32-bit registers
constexpr uint32_t kBlitterSize = 0x100;
constexpr uint32_t kFrontBufferPhys = 0x3101000;   // shown at start
constexpr uint32_t kBackBufferPhys = 0x3381000;    // drawn into at start
constexpr uint32_t kFrameBufferBytes = 320 * 240 * 2;
constexpr uint32_t kUpperMemoryPhys = 0x2000000;   // 32 MB upper memory bank
constexpr uint32_t kUpperMemoryBytes = 32u * 1024u * 1024u;

// SoC registers the runtime writes or polls (offsets in the register block).
constexpr uint32_t kRegClockEnable0904 = 0x0904;
constexpr uint32_t kRegClockEnable090A = 0x090A;
constexpr uint32_t kRegCpuPll = 0x0910;
constexpr uint32_t kRegPinLevels = 0x1182;         // bit 4: vertical sync
constexpr uint32_t kRegDisplayStart290E = 0x290E;
constexpr uint32_t kRegDisplayStart2910 = 0x2910;
constexpr uint32_t kRegDisplayStart2912 = 0x2912;
constexpr uint32_t kRegDisplayStart2914 = 0x2914;
constexpr uint32_t kRegI2cControl = 0x0D00;
constexpr uint32_t kRegI2cStatus = 0x0D02;
constexpr uint32_t kRegI2cOwnAddress = 0x0D04;
constexpr uint32_t kRegI2cData = 0x0D06;

// Identity EEPROM on the I2C bus.
constexpr uint8_t kEepromDeviceAddress = 0xA0;
constexpr uint16_t kEepromIdentityWordAddress = 0x0020;
constexpr int kEepromIdentityBytes = 24;

// Device files and the board's own files.
constexpr const char* kButtonDevice = "/dev/GPIO";          // read-write, non-blocking; u32 per read
constexpr const char* kTouchDevice = "/dev/touchscreen/wm97xx";  // read-only; 16-byte samples
constexpr const char* kPointerCalibration = "/etc/pointercal";
constexpr const char* kBatteryDevice = "/dev/batt";         // u16 raw level
constexpr const char* kBatteryStateDevice = "/dev/mmsp2adc";  // u16 state in the first of 4 bytes
constexpr const char* kDriveDevice = "/dev/hda";            // drive identity request
constexpr const char* kOpen2xMarker = "/etc/open2x";
constexpr const char* kMmuDevice = "/dev/mmuhack";

}  // namespace platform
