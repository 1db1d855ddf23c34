// Headless capture of the shown buffer as PNG files, read back.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PhysicalMemory.h"
#include "platform/Registers.h"
#include "platform/pc/Board.h"
#include "platform/pc/FrameCapture.h"
#include "platform/pc/SimSettings.h"
#include "support/TestSupport.h"

namespace {

using platform::SocWrite16;

constexpr uint32_t kBuffer = 0x3101000;

void Present(uint32_t phys) {
    SocWrite16(0x2912, static_cast<uint16_t>(phys & 0xFFFF));
    SocWrite16(0x2914, static_cast<uint16_t>(phys >> 16));
}

// Reads an image as 8-bit RGB; empty on failure.
std::vector<uint8_t> ReadPng(const std::string& path, int* width, int* height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

class FrameCaptureTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("GP2X_SIM_CAPTURE");
        unsetenv("GP2X_SIM_CAPTURE_FRAMES");
        platform::ReloadSimSettings();
    }
    void Capture(const std::string& folder, const std::string& frames) {
        setenv("GP2X_SIM_VIDEO", "headless", 1);
        setenv("GP2X_SIM_CAPTURE", folder.c_str(), 1);
        setenv("GP2X_SIM_CAPTURE_FRAMES", frames.c_str(), 1);
        platform::ReloadSimSettings();
    }
};

TEST_F(FrameCaptureTest, ShownFramesAreSavedAsPng) {
    testsupport::TempDir dir;
    const std::string folder = dir.File("frames");
    uint16_t* pixels = reinterpret_cast<uint16_t*>(platform::PhysMap(kBuffer, 320 * 240 * 2));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<uint16_t>((x * 204 + y * 273) ^ (x << 11));

    // Only the listed frame is saved; the folder is made when missing.
    const long next = platform::PresentedFrameCount() + 1;
    Capture(folder, std::to_string(next + 1));
    Present(kBuffer);
    EXPECT_FALSE(testsupport::FileExists(folder + "/" + platform::CaptureFileName(next)));
    Present(kBuffer);
    const std::string file = folder + "/" + platform::CaptureFileName(next + 1);
    ASSERT_TRUE(testsupport::FileExists(file));
    char expectedName[32];
    std::snprintf(expectedName, sizeof expectedName, "frame-%06ld.png", next + 1);
    EXPECT_EQ(platform::CaptureFileName(next + 1), expectedName);

    int width = 0, height = 0;
    std::vector<uint8_t> rgb = ReadPng(file, &width, &height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    for (int i = 0; i < 320 * 240; ++i) {
        const uint16_t p = pixels[i];
        ASSERT_EQ(rgb[3 * i], (p >> 11) << 3) << i;
        ASSERT_EQ(rgb[3 * i + 1], ((p >> 5) & 63) << 2) << i;
        ASSERT_EQ(rgb[3 * i + 2], (p & 31) << 3) << i;
    }
}

TEST_F(FrameCaptureTest, WhichFramesAreSaved) {
    platform::SimSettings s;
    EXPECT_FALSE(platform::ShouldCapture(s, 1));  // no folder
    s.captureDir = "/somewhere";
    EXPECT_TRUE(platform::ShouldCapture(s, 1));
    EXPECT_TRUE(platform::ShouldCapture(s, 2));
    s.captureEvery = 3;
    EXPECT_FALSE(platform::ShouldCapture(s, 1));
    EXPECT_TRUE(platform::ShouldCapture(s, 3));
    EXPECT_TRUE(platform::ShouldCapture(s, 6));
    s.captureEvery = 0;
    s.captureList = {2, 5};
    EXPECT_FALSE(platform::ShouldCapture(s, 1));
    EXPECT_TRUE(platform::ShouldCapture(s, 2));
    EXPECT_TRUE(platform::ShouldCapture(s, 5));
    EXPECT_FALSE(platform::ShouldCapture(s, 6));
}

TEST_F(FrameCaptureTest, AFailedWriteIsSaidOnceAndEndsTheCapture) {
    testsupport::TempDir dir;
    const std::string folder = dir.File("frames");
    Capture(folder, "all");
    // The folder was made when the setting was read; a file takes its place.
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    testsupport::WriteFile(folder, "x");
    const long before = platform::PresentedFrameCount();
    ::testing::internal::CaptureStderr();
    Present(kBuffer);
    Present(kBuffer);
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::PresentedFrameCount(), before + 2);
    EXPECT_EQ(messages, "GP2X_SIM_CAPTURE=\"" + folder + "\": cannot write " + folder + "/" +
                            platform::CaptureFileName(before + 1) +
                            " (Not a directory); no further frames are captured\n");
}

// A full disk: the frame's file is a link to /dev/full, which opens as a
// file does and fails every write with ENOSPC. The frame is
// drawn busy enough that its PNG outgrows the stream's buffer, so libpng's
// own writes fail, not only the close. libpng's message goes into our one
// line; nothing of libpng's reaches standard error by itself.
TEST_F(FrameCaptureTest, AFrameWrittenToAFullDiskIsSaidInOneLine) {
    struct stat full;
    if (stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode)) GTEST_SKIP() << "no /dev/full here";
    testsupport::TempDir dir;
    const std::string folder = dir.File("frames");
    uint16_t* pixels = reinterpret_cast<uint16_t*>(platform::PhysMap(kBuffer, 320 * 240 * 2));
    for (int i = 0; i < 320 * 240; ++i) pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 9);
    const long next = platform::PresentedFrameCount() + 1;
    Capture(folder, std::to_string(next));
    const std::string file = folder + "/" + platform::CaptureFileName(next);
    ASSERT_EQ(symlink("/dev/full", file.c_str()), 0);
    ::testing::internal::CaptureStderr();
    Present(kBuffer);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "GP2X_SIM_CAPTURE=\"" + folder + "\": cannot write " + file +
                            " (No space left on device; libpng: Write Error); no further frames are captured\n");
    // The link went with the failed frame; /dev/full stayed.
    struct stat entry;
    EXPECT_NE(lstat(file.c_str(), &entry), 0);
    EXPECT_EQ(stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
}

}  // namespace
