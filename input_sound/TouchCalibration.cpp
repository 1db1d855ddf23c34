/*
 * Holds the touchscreen calibration in use and fills it from a device file: LoadTouchCalibration
 * reads the file's text, and ParseTouchCalibration splits it into up to seven integers through
 * PieceValue.
 */
#include "input_sound/TouchCalibration.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/DeviceFiles.h"

TouchCalibration g_touchCalibration;

namespace {

constexpr size_t kCalibrationBytes = 200;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int32_t PieceValue(const char* piece) {
    errno = 0;
    // strtoll stops at the first byte that is not a digit, so "12abc" gives 12. Values beyond 64
    // bits come back already clamped, and the clamps below bring them to 32 bits.
    long long v = std::strtoll(piece, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

void ResetTouchCalibration() { g_touchCalibration = TouchCalibration{}; }

int ParseTouchCalibration(const char* text, TouchCalibration* calibration) {
    int count = 0;
    const char* p = text;
    while (count < 7) {
        while (*p && IsSpace(*p)) ++p;
        if (!*p) break;
        calibration->a[count++] = PieceValue(p);
        while (*p && !IsSpace(*p)) ++p;
    }
    return count;
}

bool LoadTouchCalibration(const char* path, TouchCalibration* calibration) {
    if (!platform::DeviceExists(path)) return false;
    int fd = platform::OpenDevice(path, O_RDONLY);
    if (fd < 0) return false;
    char text[kCalibrationBytes + 1];
    size_t have = 0;
    bool failed = false;
    while (have < kCalibrationBytes) {
        ssize_t n = platform::ReadDevice(fd, text + have, kCalibrationBytes - have);
        // An interrupted read is tried again rather than taken as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        have += static_cast<size_t>(n);
    }
    platform::CloseDevice(fd);
    text[have] = '\0';
    if (failed) return false;
    ParseTouchCalibration(text, calibration);
    return true;
}
