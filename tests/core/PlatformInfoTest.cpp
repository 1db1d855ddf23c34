// The platform-information query and the board devices behind it: battery,
// hardware identity (EEPROM, then drive identity), model and local time.
#include <gtest/gtest.h>
#include <linux/hdreg.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "core/BatteryLevel.h"
#include "core/HardwareIdentity.h"
#include "core/PlatformInfo.h"
#include "core/Services.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/UpperMemory.h"
#include "input_sound/Gp2xInput.h"
#include "platform/Clock.h"
#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"
#include "platform/Registers.h"
#include "platform/pc/BatteryDevice.h"
#include "platform/pc/BatteryStateDevice.h"
#include "platform/pc/BoardDevices.h"
#include "platform/pc/SimDevice.h"
#include "platform/pc/SimSettings.h"
#include "support/TestSupport.h"

namespace {

const char* const kBoardSettings[] = {"GP2X_SIM_BATTERY", "GP2X_SIM_BATTERY_STATE", "GP2X_SIM_ID", "GP2X_SIM_ROOT"};

class PlatformInfo : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        setenv("GP2X_SIM_VIDEO", "headless", 1);
        for (const char* name : kBoardSettings) unsetenv(name);
        platform::ReloadSimSettings();
    }
    void TearDown() override {
        for (const char* name : kBoardSettings) unsetenv(name);
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        platform::ReloadSimSettings();
        g_input = nullptr;
        ::testing::internal::CaptureStdout();
        g_gp2xScreen.Release();
        ::testing::internal::GetCapturedStdout();
        // The board's own devices in place of any a test put up or took away.
        for (const platform::BoardDevice& device : platform::BoardDevices()) {
            platform::RegisterSimDevice(device.path, device.factory);
        }
    }

    static void Set(const char* name, const std::string& value) {
        setenv(name, value.c_str(), 1);
        platform::ReloadSimSettings();
    }

    static std::string Info(const char* key) {
        StringValue k(key);
        return GetPlatformInfo(k).CStr();
    }

    static void OpenDisplay() {
        ::testing::internal::CaptureStdout();
        g_gp2xScreen.Release();
        CloseUpperMemory();
        g_gp2xScreen.Open(320, 240, 0);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(g_gp2xScreen.IsOpen());
    }
    static void CloseDisplay() {
        g_gp2xScreen.Release();
        ASSERT_FALSE(g_gp2xScreen.IsOpen());
    }
};

TEST_F(PlatformInfo, KeyTable) {
    Set("GP2X_SIM_BATTERY", "712");
    struct Case {
        const char* key;
        const char* answer;
        const char* keyAfter;
    } cases[] = {
        {"", "GP2X", ""},
        {"GLEXT:", "0", "GLEXT:"},
        {"glext:any", "0", "GLEXT:ANY"},
        {"GlExt:GL_ARB_multitexture", "0", "GLEXT:GL_ARB_MULTITEXTURE"},
        {"GLEXT", "NO_DATA", "GLEXT"},
        {"device", "F100", "DEVICE"},
        {"battery", "50", "BATTERY"},
        {"Battery ", "NO_DATA", "BATTERY "},
        {"foo", "NO_DATA", "FOO"},
        {"IDX", "NO_DATA", "IDX"},
        {"id\xe9", "NO_DATA", "ID\xe9"},  // only a..z change
        {"x-1_z", "NO_DATA", "X-1_Z"},
    };
    for (const Case& c : cases) {
        StringValue key(c.key);
        EXPECT_STREQ(GetPlatformInfo(key).CStr(), c.answer) << c.key;
        EXPECT_STREQ(key.CStr(), c.keyAfter) << c.key;
    }
}

TEST_F(PlatformInfo, BatteryLevelsThroughTheBoard) {
    EXPECT_EQ(GetBatteryLevel(), 100);  // the board's default, 746
    struct Case {
        int raw;
        int percent;
    } cases[] = {{746, 100}, {745, 100}, {744, 98}, {712, 50}, {680, 2},
                 {679, 1},   {678, 0},   {0, 0},    {65535, 100}};
    for (const Case& c : cases) {
        Set("GP2X_SIM_BATTERY", std::to_string(c.raw));
        EXPECT_EQ(GetBatteryLevel(), c.percent) << c.raw;
        EXPECT_EQ(Info("BATTERY"), std::to_string(c.percent)) << c.raw;
    }
}

// A battery state device that reports a fixed state.
class StateDevice : public platform::SimDevice {
public:
    explicit StateDevice(uint16_t state) : m_state(state) {}
    ssize_t Read(void* buffer, size_t size) override {
        const uint8_t bytes[4] = {uint8_t(m_state & 0xFF), uint8_t(m_state >> 8), 0, 0};
        size_t n = size < sizeof bytes ? size : sizeof bytes;
        std::memcpy(buffer, bytes, n);
        return ssize_t(n);
    }

private:
    uint16_t m_state;
};

TEST_F(PlatformInfo, BatteryStateDeviceWhenThereIsNoRawLevel) {
    Set("GP2X_SIM_BATTERY", "none");
    EXPECT_EQ(GetBatteryLevel(), 0);  // neither device
    struct Case {
        int state;
        int percent;
    } cases[] = {{0, 100}, {1, 67}, {2, 33}, {3, 0}};
    for (const Case& c : cases) {
        Set("GP2X_SIM_BATTERY_STATE", std::to_string(c.state));
        EXPECT_EQ(GetBatteryLevel(), c.percent) << c.state;
    }
    // The board's setting gives only states 0 to 3; any other state a
    // device reports counts as empty.
    for (uint16_t state : {4, 256, 65535}) {
        static uint16_t reported;
        reported = state;
        platform::RegisterSimDevice(platform::kBatteryStateDevice, []() -> std::unique_ptr<platform::SimDevice> {
            return std::make_unique<StateDevice>(reported);
        });
        EXPECT_EQ(GetBatteryLevel(), 0) << state;
    }
    platform::RegisterSimDevice(platform::kBatteryStateDevice, platform::MakeBatteryStateDevice);
    // The raw level, when there is one, wins over the state device.
    Set("GP2X_SIM_BATTERY", "712");
    Set("GP2X_SIM_BATTERY_STATE", "0");
    EXPECT_EQ(GetBatteryLevel(), 50);
}

// A battery device that opens but delivers nothing.
class SilentDevice : public platform::SimDevice {
public:
    ssize_t Read(void*, size_t) override { return 0; }
};

TEST_F(PlatformInfo, SilentBatteryGivesZero) {
    platform::RegisterSimDevice(platform::kBatteryDevice,
                                []() -> std::unique_ptr<platform::SimDevice> { return std::make_unique<SilentDevice>(); });
    EXPECT_EQ(GetBatteryLevel(), 0);
    platform::RegisterSimDevice(platform::kBatteryDevice, nullptr);
    platform::RegisterSimDevice(platform::kBatteryStateDevice,
                                []() -> std::unique_ptr<platform::SimDevice> { return std::make_unique<SilentDevice>(); });
    EXPECT_EQ(GetBatteryLevel(), 0);  // the preset state 3 stays
    platform::RegisterSimDevice(platform::kBatteryStateDevice, nullptr);
    platform::RegisterSimDevice(platform::kBatteryDevice, platform::MakeBatteryDevice);
    EXPECT_EQ(GetBatteryLevel(), 100);
}

TEST_F(PlatformInfo, DeviceAsksTheInputObjectForATouchscreen) {
    g_input = nullptr;
    EXPECT_EQ(Info("DEVICE"), "F100");  // no input object yet

    Gp2xInput input;
    g_input = &input;
    EXPECT_EQ(Info("DEVICE"), "F100");  // not opened: no touchscreen
    ::testing::internal::CaptureStdout();
    input.Open(0, nullptr, 0);
    ::testing::internal::GetCapturedStdout();
    ASSERT_GE(input.touchDevice, 0);
    EXPECT_EQ(Info("Device"), "F200");
    g_input = nullptr;
}

TEST_F(PlatformInfo, TimeMatchesTheDateCommand) {
    Set("GP2X_SIM_CLOCK", "real");
    // date and the query may fall on either side of a second: retry until
    // two readings of date agree around the query.
    bool compared = false;
    for (int attempt = 0; attempt < 10 && !compared; ++attempt) {
        auto date = [] {
            auto r = testsupport::RunProcess("/bin/date", {"+%Y-%-m-%-d %_H:%_M:%_S"});
            EXPECT_EQ(r.status, 0);
            return testsupport::Lines(r.output).at(0);
        };
        std::string before = date();
        std::string info = Info("time");
        std::string after = date();
        if (before != after) continue;
        EXPECT_EQ(info, before);
        compared = true;
    }
    EXPECT_TRUE(compared);
}

TEST_F(PlatformInfo, TimeIsBlankPaddedWithoutLeadingZeros) {
    // On the virtual clock; formatted here independently of the query.
    for (int attempt = 0; attempt < 3; ++attempt) {
        time_t t = static_cast<time_t>(platform::TimeSeconds());
        std::string info = Info("TIME");
        tm local = {};
        localtime_r(&t, &local);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%d-%d-%d %2d:%2d:%2d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        if (info == expected) return;
    }
    ADD_FAILURE() << "TIME never matched the clock";
}

TEST_F(PlatformInfo, IdFromTheEeprom) {
    OpenDisplay();
    struct Case {
        const char* setting;
        const char* id;
    } cases[] = {
        {"GP2X-ABCDEFGHIJKLMNOPQRS", "GP2X-ABCDEFGHIJKLMNOPQRS"},   // exactly 24 bytes
        {"F200-1234", "F200-1234"},                                 // zero-padded
        {"0123456789abcdefghijklmnopqrstuvwxyz", "0123456789abcdefghijklmn"},  // cut to 24
    };
    for (const Case& c : cases) {
        Set("GP2X_SIM_ID", c.setting);
        EXPECT_EQ(Info("id"), c.id) << c.setting;
        char buffer[25];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ReadHardwareId(buffer), 1);
        EXPECT_STREQ(buffer, c.id);
    }
    // The controller was stopped and reset: nothing is pending afterwards.
    EXPECT_EQ(platform::SocRead16(platform::kRegI2cControl), 0x40);
    EXPECT_EQ(platform::SocRead16(platform::kRegI2cStatus), 0);
}

TEST_F(PlatformInfo, IdWithoutEepromFallsBackAndReturnsSoon) {
    OpenDisplay();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Info("ID"), "FA17ED");
    char buffer[25] = {'x', 'x'};
    EXPECT_EQ(ReadHardwareId(buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    // Generous: each of the two reads gives up after one bounded wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(platform::SocRead16(platform::kRegI2cControl), 0x40);
}

TEST_F(PlatformInfo, IdBeforeTheDisplayIsOpenCountsAsEepromFailure) {
    CloseDisplay();
    Set("GP2X_SIM_ID", "GP2X-ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(Info("ID"), "FA17ED");
    char buffer[25] = {'x'};
    EXPECT_EQ(ReadHardwareId(buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(PollI2cReady(), 0);
}

TEST_F(PlatformInfo, PollSeesTheControllerAnswer) {
    OpenDisplay();
    Set("GP2X_SIM_ID", "GP2X");
    platform::SocWrite16(platform::kRegI2cData, 0xA0);
    platform::SocWrite16(platform::kRegI2cStatus, 0xF0);  // start: the EEPROM answers
    EXPECT_EQ(PollI2cReady(), 1);
    platform::SocWrite16(platform::kRegI2cStatus, 0x90);  // stop
    platform::SocWrite16(platform::kRegI2cControl, 0x40);
    EXPECT_EQ(PollI2cReady(), 0);
    platform::SocWrite16(platform::kRegI2cStatus, 0);
}

// "/dev/hda" answering the drive-identity request with a given identity
// block (a driver hands back at least the first 142 bytes; this one all 512).
class DriveDevice : public platform::SimDevice {
public:
    static inline unsigned char record[512];
    static inline int live = 0;
    static inline unsigned long lastRequest = 0;
    DriveDevice() { ++live; }
    ~DriveDevice() override { --live; }
    ssize_t Read(void*, size_t) override { return -1; }
    int Ioctl(unsigned long request, void* argument) override {
        lastRequest = request;
        if (request != HDIO_OBSOLETE_IDENTITY) return -1;
        std::memcpy(argument, record, sizeof record);
        return 0;
    }
};

TEST_F(PlatformInfo, IdFallsBackToTheDriveIdentity) {
    OpenDisplay();
    platform::RegisterSimDevice(platform::kDriveDevice,
                                []() -> std::unique_ptr<platform::SimDevice> { return std::make_unique<DriveDevice>(); });
    std::memset(DriveDevice::record, 0, sizeof DriveDevice::record);
    std::memcpy(DriveDevice::record + 20, "SERIAL", 6);
    std::memcpy(DriveDevice::record + 40, "DRIVE-7", 8);
    EXPECT_EQ(Info("ID"), "DRIVE-7");
    EXPECT_EQ(DriveDevice::lastRequest, static_cast<unsigned long>(HDIO_OBSOLETE_IDENTITY));
    EXPECT_EQ(DriveDevice::live, 0);  // the descriptor was closed

    // A record without a zero after byte 40 ends at the record's end, the
    // 142 bytes the request answers with.
    std::memset(DriveDevice::record, 'Q', sizeof DriveDevice::record);
    EXPECT_EQ(Info("ID"), std::string(142 - 40, 'Q'));
    EXPECT_EQ(DriveDevice::live, 0);

    // The EEPROM, when it answers, comes first.
    Set("GP2X_SIM_ID", "EEPROM-ID");
    EXPECT_EQ(Info("ID"), "EEPROM-ID");
    platform::RegisterSimDevice(platform::kDriveDevice, nullptr);
}

TEST_F(PlatformInfo, DriveThatIsNotADriveIsIgnored) {
    // A plain file in the board's folder opens but cannot answer the request.
    OpenDisplay();
    testsupport::TempDir root;
    std::filesystem::create_directories(root.Path() + "/dev");
    testsupport::WriteFile(root.File("dev/hda"), std::string(512, 'Z'));
    Set("GP2X_SIM_ROOT", root.Path());
    EXPECT_EQ(Info("ID"), "FA17ED");
}

}  // namespace
