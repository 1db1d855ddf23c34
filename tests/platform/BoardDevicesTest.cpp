/*
 * Checks the simulated handheld devices against settings taken from the environment. The battery
 * device reads back the raw 16-bit level, the handheld's other device files are absent, and the
 * module-loading step succeeds without output. The launcher calls report missing programs and the
 * shell's exit status. The fixture clears the simulator's environment variables and reloads the
 * settings around each test, so every test starts from the default settings and a level set by one
 * test cannot reach the next.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/DeviceCatalogue.h"
#include "platform/DeviceFiles.h"
#include "platform/Launcher.h"
#include "platform/Mmu.h"
#include "platform/pc/SimSettings.h"

namespace {

class BoardDevices : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("GP2X_SIM_ROOT");
        unsetenv("GP2X_SIM_BATTERY");
        platform::ReloadSimSettings();
    }
    void TearDown() override {
        unsetenv("GP2X_SIM_BATTERY");
        platform::ReloadSimSettings();
    }

    // One read of the battery device; -1 when it does not open.
    static int ReadBattery(size_t size = 2) {
        int fd = platform::OpenDevice(platform::kBatteryDevice, O_RDONLY);
        if (fd < 0) return -1;
        // The bytes are prefilled with 0xEE so that any byte the read does not write stays
        // recognisable.
        uint8_t bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        ssize_t n = platform::ReadDevice(fd, bytes, size);
        EXPECT_EQ(platform::CloseDevice(fd), 0);
        // A read must return min(size, 2) bytes, and any other count gives -2. The level is
        // assembled low byte first, so 65535 arrives as FF FF.
        if (n != static_cast<ssize_t>(size < 2 ? size : 2)) return -2;
        EXPECT_EQ(bytes[2], 0xEE);  // nothing beyond the 16-bit level
        return size == 1 ? bytes[0] : bytes[0] | (bytes[1] << 8);
    }
};

TEST_F(BoardDevices, BatteryGivesTheRawLevelOfTheSettings) {
    // With no battery variable set, the default settings give 746.
    EXPECT_EQ(ReadBattery(), 746);
    for (int level : {712, 679, 0, 65535}) {
        setenv("GP2X_SIM_BATTERY", std::to_string(level).c_str(), 1);
        platform::ReloadSimSettings();
        EXPECT_EQ(ReadBattery(), level);
    }
    // A read of one byte gets the low byte; a larger buffer still gets two.
    EXPECT_EQ(ReadBattery(1), 0xFF);
    EXPECT_EQ(ReadBattery(4), 65535);
}

TEST_F(BoardDevices, OtherHandheldFilesAreAbsent) {
    for (const char* path : {platform::kBatteryStateDevice, platform::kDriveDevice, platform::kOpen2xMarker,
                             platform::kMmuDevice, platform::kPointerCalibration}) {
        errno = 0;
        EXPECT_EQ(platform::OpenDevice(path, O_RDONLY), -1) << path;
        EXPECT_EQ(errno, ENOENT) << path;
        EXPECT_FALSE(platform::DeviceExists(path)) << path;
    }
    EXPECT_TRUE(platform::DeviceExists(platform::kBatteryDevice));
}

TEST(BoardMmu, ModuleStepSucceedsSilently) {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(platform::EnsureMmuModule());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(Launcher, NothingNamedLikeTheLauncherBesideTheProgram) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::path(GP2X_PROGRAM_PATH).parent_path())) {
        // rfind(prefix, 0) returns 0 only when the filename starts with that prefix.
        EXPECT_NE(entry.path().filename().string().rfind("gp2xmenu", 0), 0u) << entry.path();
    }
}

TEST(Launcher, AMissingProgramIsNotStarted) {
    EXPECT_FALSE(platform::CanExecute("/nonexistent/gp2xmenu"));
    EXPECT_EQ(platform::ReplaceProcess("/nonexistent/gp2xmenu", "gp2xmenu"), -1);
    EXPECT_TRUE(platform::CanExecute(GP2X_ARGV_RECORDER_PATH));
    // ShellCommand returns the raw wait status, with the exit code in the high byte: exit 3 gives
    // 3 << 8 = 768.
    EXPECT_EQ(platform::ShellCommand("exit 3"), 3 << 8);
}

}  // namespace
