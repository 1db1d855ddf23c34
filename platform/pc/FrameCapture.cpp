#include "platform/pc/FrameCapture.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc/ShownFrame.h"

namespace platform {
namespace {

// The folder a capture failed in: nothing more is written there.
std::string g_failedFolder;

// One line in the form of the board's other settings, once per folder.
void ReportFailure(const std::string& folder, const std::string& path, int error) {
    g_failedFolder = folder;
    std::fprintf(stderr, "GP2X_SIM_CAPTURE=\"%s\": cannot write %s (%s); no further frames are captured\n",
                 folder.c_str(), path.c_str(), std::strerror(error));
}

// libpng reports errors by long jump; nothing with a destructor lives in this
// frame.
bool WritePngRows(FILE* file, png_bytep* rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ShouldCapture(const SimSettings& settings, long frame) {
    if (settings.captureDir.empty()) return false;
    if (settings.captureEvery > 0) return frame % settings.captureEvery == 0;
    return std::find(settings.captureList.begin(), settings.captureList.end(), frame) != settings.captureList.end();
}

std::string CaptureFileName(long frame) {
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return name;
}

bool WriteRgb565Png(const std::string& path, const uint16_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<png_byte> bytes(static_cast<size_t>(width) * height * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = bytes.data() + static_cast<size_t>(y) * width * 3;
        rows[static_cast<size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * width + x];
            row[3 * x] = Red565(p);
            row[3 * x + 1] = Green565(p);
            row[3 * x + 2] = Blue565(p);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = WritePngRows(file, rows.data(), width, height);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        const int error = errno;  // the write's, not the removal's
        std::remove(path.c_str());
        errno = error;
    }
    return ok;
}

bool CaptureFrame(const std::string& folder, long frame, const uint16_t* pixels) {
    if (folder == g_failedFolder) return false;
    const std::string path = folder + "/" + CaptureFileName(frame);
    errno = 0;
    if (!WriteRgb565Png(path, pixels, kShownWidth, kShownHeight)) {
        ReportFailure(folder, path, errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

}  // namespace platform
