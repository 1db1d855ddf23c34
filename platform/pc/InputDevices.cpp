#include "platform/pc/InputDevices.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"
#include "platform/pc/InputBoard.h"
#include "platform/pc/TouchRawMapping.h"
#include "platform/pc/WindowEvents.h"

namespace platform {
namespace {

// "/dev/GPIO": every read gives the current 32-bit button word (little
// endian); never blocks.
class SimButtonDevice : public SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override {
        InputBoard& board = TheInputBoard();
        board.PollWindow();
        uint32_t word = board.ReadButtonWord(board.CurrentInputFrame());
        uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
        size_t n = size < sizeof bytes ? size : sizeof bytes;
        std::memcpy(buffer, bytes, n);
        return static_cast<ssize_t>(n);
    }
};

// "/dev/touchscreen/wm97xx": every read gives one 16-byte sample of the
// stylus as it is now (pressure 0 when up); never blocks.
class SimTouchDevice : public SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override {
        if (size < kRecordSize) {
            errno = EINVAL;
            return -1;
        }
        InputBoard& board = TheInputBoard();
        board.PollWindow();
        StylusReading s = board.ReadStylus(board.CurrentInputFrame());
        uint8_t record[kRecordSize] = {};
        if (s.pressed) {
            Put16(record + 0, kPressure);
            Put16(record + 2, RawTouchX(s.x));
            Put16(record + 4, RawTouchY(s.y));
        }
        // Time stamp: the sample's sequence number.
        uint64_t stamp = ++samples_;
        for (int i = 0; i < 8; ++i) record[8 + i] = static_cast<uint8_t>(stamp >> (8 * i));
        std::memcpy(buffer, record, kRecordSize);
        return static_cast<ssize_t>(kRecordSize);
    }

private:
    static constexpr size_t kRecordSize = 16;
    static constexpr uint16_t kPressure = 400;
    static void Put16(uint8_t* p, uint16_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    uint64_t samples_ = 0;
};

}  // namespace

std::unique_ptr<SimDevice> MakeButtonDevice() {
    // The window's keyboard, mouse and close events drive the buttons and the
    // stylus from the moment the program opens its buttons.
    SetWindowEventHandler(HandleWindowEvent);
    return std::make_unique<SimButtonDevice>();
}
std::unique_ptr<SimDevice> MakeTouchDevice() { return std::make_unique<SimTouchDevice>(); }

void InstallInputDevices() {
    RegisterSimDevice(kButtonDevice, MakeButtonDevice);
    RegisterSimDevice(kTouchDevice, MakeTouchDevice);
}

}  // namespace platform
