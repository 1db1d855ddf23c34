/*
 * Serves both fake devices from one process-wide State. InstallFakes resets that state and
 * registers a factory for each device path; the factory makes a device, or returns null when the
 * device is to be absent. Buttons copies up to wordBytes of the word on each read. Touch pops one
 * queued sample per read and packs it into a 16-byte record.
 */
#include "FakeDevices.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/DeviceFiles.h"
#include "platform/pc/InputDevices.h"
#include "platform/pc/SimDevice.h"

namespace fakedev {
namespace {

class Buttons : public platform::SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override {
        ++Fake().buttonReads;
        size_t n = static_cast<size_t>(Fake().wordBytes);
        if (n > size) n = size;
        std::memcpy(buffer, &Fake().word, n);
        return static_cast<ssize_t>(n);
    }
};

class Touch : public platform::SimDevice {
public:
    ssize_t Read(void* buffer, size_t size) override {
        ++Fake().touchReads;
        // An empty queue, or a buffer smaller than 16 bytes, fails with EAGAIN instead of
        // delivering a partial record.
        if (Fake().samples.empty() || size < 16) {
            errno = EAGAIN;
            return -1;
        }
        Sample s = Fake().samples.front();
        Fake().samples.pop_front();
        if (s.fail) {
            errno = EIO;
            return -1;
        }
        // Pressure, x and y go in little-endian and bytes 6 to 15 stay zero; for example, x =
        // 0x0123 gives r[2] = 0x23 and r[3] = 0x01.
        uint8_t r[16] = {};
        r[0] = static_cast<uint8_t>(s.pressure);
        r[1] = static_cast<uint8_t>(s.pressure >> 8);
        r[2] = static_cast<uint8_t>(s.x);
        r[3] = static_cast<uint8_t>(s.x >> 8);
        r[4] = static_cast<uint8_t>(s.y);
        r[5] = static_cast<uint8_t>(s.y >> 8);
        std::memcpy(buffer, r, 16);
        return 16;
    }
};

std::unique_ptr<platform::SimDevice> MakeButtons() { return std::make_unique<Buttons>(); }
std::unique_ptr<platform::SimDevice> MakeTouch() { return std::make_unique<Touch>(); }
std::unique_ptr<platform::SimDevice> MakeAbsent() { return nullptr; }

}  // namespace

State& Fake() {
    static State state;
    return state;
}

void InstallFakes(bool buttons, bool touchscreen) {
    // The state is reset first so that an earlier test's words, counts and queued samples never
    // carry over.
    Fake() = State();
    platform::RegisterSimDevice("/dev/GPIO", buttons ? MakeButtons : MakeAbsent);
    platform::RegisterSimDevice("/dev/touchscreen/wm97xx", touchscreen ? MakeTouch : MakeAbsent);
}

void RestoreBoardDevices() { platform::InstallInputDevices(); }

}  // namespace fakedev
