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
void ReportFailure(const std::string& folder, const std::string& path, const std::string& why) {
    g_failedFolder = folder;
    std::fprintf(stderr, "GP2X_SIM_CAPTURE=\"%s\": cannot write %s (%s); no further frames are captured\n",
                 folder.c_str(), path.c_str(), why.c_str());
}

// Room for libpng's message about the error that stopped a write (longer
// ones are cut).
constexpr size_t kPngMessageSize = 128;

// libpng's errors come here instead of to standard error: the message is
// kept for the failure line (the error pointer is a buffer of
// kPngMessageSize), and the write goes back to its recovery point.
[[noreturn]] void KeepPngError(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kPngMessageSize, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// The system's reason, then libpng's message when libpng stopped with one.
std::string FailureReason(int error, const char* pngMessage) {
    if (*pngMessage == '\0') return std::strerror(error != 0 ? error : EIO);
    const std::string png = std::string("libpng: ") + pngMessage;
    return error != 0 ? std::strerror(error) + ("; " + png) : png;
}

// libpng reports errors by long jump; nothing with a destructor lives in this
// frame. pngMessage (kPngMessageSize bytes) receives libpng's message.
bool WritePngRows(FILE* file, png_bytep* rows, int width, int height, char* pngMessage) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, pngMessage, KeepPngError, nullptr);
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

bool WriteRgb565Png(const std::string& path, const uint16_t* pixels, int width, int height, std::string* why) {
    if (width <= 0 || height <= 0) {
        *why = std::strerror(EINVAL);
        return false;
    }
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
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *why = FailureReason(errno, "");
        return false;
    }
    char pngMessage[kPngMessageSize] = "";
    bool ok = WritePngRows(file, rows.data(), width, height, pngMessage);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        *why = FailureReason(errno, pngMessage);  // before the removal can change errno
        std::remove(path.c_str());
    }
    return ok;
}

bool CaptureFrame(const std::string& folder, long frame, const uint16_t* pixels) {
    if (folder == g_failedFolder) return false;
    const std::string path = folder + "/" + CaptureFileName(frame);
    std::string why;
    if (!WriteRgb565Png(path, pixels, kShownWidth, kShownHeight, &why)) {
        ReportFailure(folder, path, why);
        return false;
    }
    return true;
}

}  // namespace platform
