// The touchscreen calibration: the input is the calibration file
// "/etc/pointercal", served by a device of the board's file layer. The
// input object opens it as at start-up and turns raw touches, the
// screen's corners and beyond, into pointer positions with it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/TouchCalibration.h"
#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"
#include "platform/pc/SimDevice.h"

namespace {

std::string g_calibrationFile;

// Serves a byte string, then the end of the file.
class BytesDevice : public platform::SimDevice {
public:
    explicit BytesDevice(std::string bytes) : bytes_(std::move(bytes)) {}
    ssize_t Read(void* buffer, size_t size) override {
        size_t n = std::min(size, bytes_.size() - offset_);
        std::memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }

private:
    std::string bytes_;
    size_t offset_ = 0;
};

// Touch records (pressure, raw x, raw y, unused, time) over the whole raw
// range, each several times over: one refresh takes up to nine of them.
std::string TouchRecords() {
    static const uint16_t kRaw[][2] = {{0, 0}, {65535, 65535}, {100, 3900}, {3900, 100}, {2048, 2048}};
    std::string records;
    for (const auto& raw : kRaw) {
        for (int repeat = 0; repeat < 9; ++repeat) {
            uint8_t record[16] = {1, 0};
            record[2] = static_cast<uint8_t>(raw[0]);
            record[3] = static_cast<uint8_t>(raw[0] >> 8);
            record[4] = static_cast<uint8_t>(raw[1]);
            record[5] = static_cast<uint8_t>(raw[1] >> 8);
            records.append(reinterpret_cast<const char*>(record), sizeof record);
        }
    }
    return records;
}

std::unique_ptr<platform::SimDevice> CalibrationFile() { return std::make_unique<BytesDevice>(g_calibrationFile); }
std::unique_ptr<platform::SimDevice> Touchscreen() { return std::make_unique<BytesDevice>(TouchRecords()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    g_calibrationFile.assign(reinterpret_cast<const char*>(data), size);
    platform::RegisterSimDevice(platform::kPointerCalibration, CalibrationFile);
    platform::RegisterSimDevice(platform::kTouchDevice, Touchscreen);
    ResetTouchCalibration();
    ResetInputState();
    {
        Gp2xInput input;
        input.Open(0, nullptr, 0);
        for (int refresh = 0; refresh < 5; ++refresh) {
            ResetInputState();  // every read refreshes, whatever the clock says
            MouseState mouse;
            input.GetMouseState(&mouse);
            if (mouse.buttons[0] && (input.pointerX < 0 || input.pointerX >= 320 || input.pointerY < 0 ||
                                     input.pointerY >= 240))
                fuzzsupport::Fail("a touch put the pointer off the screen");
        }
    }
    ResetTouchCalibration();
    ResetInputState();
    return 0;
}
