// The handheld's devices as the system knows them: physical addresses,
// register offsets and bits, device files. This is the one register map of
// the system: the display and blitter drivers (gfx2d/), the identity query
// (core/), the handheld back end (platform/handheld/) and the simulated
// board (platform/pc/) all take their numbers from here. The devices are
// reached only through platform/ (PhysicalMemory.h, Registers.h,
// DeviceFiles.h, Mmu.h, Launcher.h).
#pragma once

#include <cstdint>

namespace platform {

// Physical memory ("/dev/mem", mapped read-write and shared on the handheld).
constexpr uint32_t kSocRegisterBase = 0xC0000000;  // 64 KB of 16-bit registers
constexpr uint32_t kSocRegisterSize = 0x10000;
constexpr uint32_t kBlitterBase = 0xE0020000;      // 256 bytes of 32-bit registers
constexpr uint32_t kBlitterSize = 0x100;
constexpr uint32_t kUpperMemoryPhys = 0x2000000;   // the 32 MB upper memory bank
constexpr uint32_t kUpperMemoryBytes = 0x2000000;

// The two 320 x 240 RGB565 frame buffers, inside the upper memory bank.
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;
constexpr int32_t kFrameRowBytes = kScreenWidth * 2;
constexpr uint32_t kFrameBufferBytes = kFrameRowBytes * kScreenHeight;
constexpr uint32_t kFrontBufferPhys = 0x3101000;   // shown at start
constexpr uint32_t kBackBufferPhys = 0x3381000;    // drawn into at start
static_assert(kFrontBufferPhys >= kUpperMemoryPhys && kBackBufferPhys >= kFrontBufferPhys + kFrameBufferBytes &&
                  kBackBufferPhys + kFrameBufferBytes <= kUpperMemoryPhys + kUpperMemoryBytes,
              "the frame buffers lie apart inside the upper memory bank");

// SoC registers the runtime writes or polls (offsets in the register block).
constexpr uint32_t kRegClockEnable0 = 0x0904;      // bit 0x0400 set while the display is open
constexpr uint32_t kRegClockEnable1 = 0x090A;      // 0xFFFF while the display is open
constexpr uint32_t kRegCpuPll = 0x0910;
constexpr uint32_t kRegPinLevels = 0x1182;
constexpr uint16_t kVerticalSyncBit = 0x10;        // in the pin levels
// Display start address: the pair every flip moves, and the second pair that
// the opening points at the same buffer. Low and high half-words.
constexpr uint32_t kRegDisplayStartLow = 0x2912;
constexpr uint32_t kRegDisplayStartHigh = 0x2914;
constexpr uint32_t kRegDisplayStartSecondLow = 0x290E;
constexpr uint32_t kRegDisplayStartSecondHigh = 0x2910;
// The I2C controller.
constexpr uint32_t kRegI2cControl = 0x0D00;
constexpr uint32_t kRegI2cStatus = 0x0D02;
constexpr uint32_t kRegI2cOwnAddress = 0x0D04;
constexpr uint32_t kRegI2cData = 0x0D06;
constexpr uint16_t kI2cPendingBit = 0x10;          // in the control register

// Blitter registers (offsets in the blitter block).
constexpr uint32_t kBlitDstControl = 0x00;
constexpr uint32_t kBlitDstAddress = 0x04;         // physical, a multiple of 4
constexpr uint32_t kBlitDstStride = 0x08;          // bytes
constexpr uint32_t kBlitSrcControl = 0x0C;
constexpr uint32_t kBlitSrcAddress = 0x10;         // physical, a multiple of 4
constexpr uint32_t kBlitSrcStride = 0x14;          // bytes
constexpr uint32_t kBlitPatternControl = 0x20;
constexpr uint32_t kBlitForeground = 0x24;
constexpr uint32_t kBlitBackground = 0x28;
constexpr uint32_t kBlitSize = 0x2C;               // width + (height << 16), in pixels
constexpr uint32_t kBlitRasterOp = 0x30;
constexpr uint32_t kBlitRun = 0x34;                // write 1 to start; bit 0 reads 1 while busy
constexpr uint32_t kBlitOddPixelFlag = 0x10;       // in a control register: the pixel starts at byte 2 of its word
constexpr uint32_t kBlitKeyedFlag = 0x800;         // in the raster operation: keyed copy, key in the top 16 bits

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
