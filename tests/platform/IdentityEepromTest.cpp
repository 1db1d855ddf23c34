// The board's I2C controller and identity EEPROM, driven register by
// register, and the battery settings of the board.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"
#include "platform/Registers.h"
#include "platform/pc/SimSettings.h"

namespace {

using platform::SocRead16;
using platform::SocWrite16;

constexpr uint32_t kControl = 0x0D00;
constexpr uint32_t kStatus = 0x0D02;
constexpr uint32_t kOwn = 0x0D04;
constexpr uint32_t kData = 0x0D06;
constexpr uint16_t kPending = 0x10;

class I2cBoard : public ::testing::Test {
protected:
    void SetUp() override { Identity(nullptr); }
    void TearDown() override {
        Stop();
        Identity(nullptr);
    }

    static void Identity(const char* id) {
        if (id) setenv("GP2X_SIM_ID", id, 1);
        else unsetenv("GP2X_SIM_ID");
        platform::ReloadSimSettings();
    }
    static bool Pending() { return (SocRead16(kControl) & kPending) != 0; }
    static void Resume() { SocWrite16(kControl, 0xEF); }
    static void Stop() {
        SocWrite16(kStatus, 0x90);
        Resume();
        SocWrite16(kControl, 0x40);
        SocWrite16(kStatus, 0);
    }
    // Start, device address, word address; true when every step was answered.
    static bool Address(uint16_t device, uint16_t word) {
        SocWrite16(kData, device);
        SocWrite16(kStatus, 0xF0);
        if (!Pending()) return false;
        SocWrite16(kData, static_cast<uint16_t>(word >> 8));
        Resume();
        if (!Pending()) return false;
        SocWrite16(kData, static_cast<uint16_t>(word & 0xFF));
        Resume();
        return Pending();
    }
    // Repeated start as receiver, then n bytes.
    static std::string Receive(uint16_t device, int n) {
        SocWrite16(kData, device);
        SocWrite16(kStatus, 0xB0);
        EXPECT_TRUE(Pending());  // the earlier byte's pending bit still holds the start back
        Resume();
        EXPECT_TRUE(Pending());
        std::string bytes;
        for (int i = 0; i < n; ++i) {
            Resume();
            EXPECT_TRUE(Pending()) << i;
            bytes += static_cast<char>(SocRead16(kData) & 0xFF);
        }
        return bytes;
    }
};

TEST_F(I2cBoard, AbsentEepromNeverAnswers) {
    SocWrite16(kOwn, 0xA0);
    SocWrite16(kStatus, 0x10);
    SocWrite16(kData, 0xA0);
    SocWrite16(kStatus, 0xF0);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(Pending());
    Resume();
    EXPECT_FALSE(Pending());
    // Writing the pending bit does not set it.
    SocWrite16(kControl, 0xFF);
    EXPECT_EQ(SocRead16(kControl), 0xEF);
    EXPECT_EQ(SocRead16(kOwn), 0xA0);
}

TEST_F(I2cBoard, ReadsTheIdentityAtWordAddress0x20) {
    Identity("GP2X-0123");
    SocWrite16(kControl, 0xEF);
    SocWrite16(kOwn, 0xA0);
    SocWrite16(kStatus, 0x10);
    ASSERT_TRUE(Address(0xA0, 0x0020));
    EXPECT_EQ(Receive(0xA0, 24), std::string("GP2X-0123") + std::string(15, '\0'));
    // Reading goes on past the identity: the rest of the EEPROM is erased.
    Resume();
    EXPECT_EQ(SocRead16(kData), 0xFF);
    Stop();
    EXPECT_FALSE(Pending());
    // A resume after the stop does nothing.
    Resume();
    EXPECT_FALSE(Pending());
}

TEST_F(I2cBoard, OtherWordAddressesAndDevices) {
    Identity("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_TRUE(Address(0xA0, 0x0022));
    EXPECT_EQ(Receive(0xA1, 3), "CDE");  // the read bit may be set in the address
    Stop();
    ASSERT_TRUE(Address(0xA0, 0x0000));
    EXPECT_EQ(Receive(0xA0, 2), "\xFF\xFF");
    Stop();
    ASSERT_TRUE(Address(0xA0, 0x0037));
    EXPECT_EQ(Receive(0xA0, 2), "X\xFF");  // the identity holds the first 24 bytes only
    Stop();
    EXPECT_FALSE(Address(0xB0, 0x0020));  // nobody at 0xB0
    Stop();
}

class BatteryBoard : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        unsetenv("GP2X_SIM_BATTERY");
        unsetenv("GP2X_SIM_BATTERY_STATE");
        platform::ReloadSimSettings();
    }
    static void Set(const char* name, const char* value) {
        setenv(name, value, 1);
        platform::ReloadSimSettings();
    }
};

TEST_F(BatteryBoard, RawLevelDeviceCanBeTakenAway) {
    EXPECT_TRUE(platform::DeviceExists(platform::kBatteryDevice));
    Set("GP2X_SIM_BATTERY", "none");
    EXPECT_FALSE(platform::DeviceExists(platform::kBatteryDevice));
    Set("GP2X_SIM_BATTERY", "bogus");  // unreadable: the default level
    EXPECT_TRUE(platform::DeviceExists(platform::kBatteryDevice));
}

TEST_F(BatteryBoard, StateDeviceGivesItsStateInFourBytes) {
    EXPECT_FALSE(platform::DeviceExists(platform::kBatteryStateDevice));
    for (const char* bad : {"-1", "4", "65536", "two"}) {
        Set("GP2X_SIM_BATTERY_STATE", bad);
        EXPECT_FALSE(platform::DeviceExists(platform::kBatteryStateDevice)) << bad;
    }
    Set("GP2X_SIM_BATTERY_STATE", "3");
    int fd = platform::OpenDevice(platform::kBatteryStateDevice, O_RDONLY);
    ASSERT_GE(fd, 0);
    uint8_t bytes[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(platform::ReadDevice(fd, bytes, sizeof bytes), 4);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 0xEE);
    EXPECT_EQ(platform::CloseDevice(fd), 0);
}

}  // namespace
