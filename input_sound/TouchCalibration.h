// The touchscreen's calibration: raw samples to screen pixels.
#pragma once

#include <cstdint>

// Seven values a0 .. a6 as the calibration file holds them; only a0, a2, a4
// and a5 are used: x = (a0 * raw x + a2) >> 16, y = (a4 * raw y + a5) >> 16.
struct TouchCalibration {
    int32_t a[7] = {6203, 0, -1501397, 0, -4200, 16132680, 65536};
};

// The calibration in use (the defaults until a calibration file is read).
extern TouchCalibration g_touchCalibration;

// Puts the defaults back into the calibration in use, as at start.
void ResetTouchCalibration();

// Reads the white-space separated pieces of text, in order, as base-10
// integers into a0 .. a6 (each piece as far as it is a number; a piece that
// is none gives 0; values beyond 32 bits saturate). Values not given keep
// what they hold. Returns how many were read.
int ParseTouchCalibration(const char* text, TouchCalibration* calibration);

// Reads the calibration file at path (at most its first 200 bytes) into
// calibration. A missing or unreadable file changes nothing; false then.
bool LoadTouchCalibration(const char* path, TouchCalibration* calibration);

// Screen position of a raw coordinate (64-bit arithmetic, arithmetic shift).
inline int64_t CalibratedTouchX(const TouchCalibration& c, uint16_t raw) {
    return (int64_t{c.a[0]} * raw + c.a[2]) >> 16;
}
inline int64_t CalibratedTouchY(const TouchCalibration& c, uint16_t raw) {
    return (int64_t{c.a[4]} * raw + c.a[5]) >> 16;
}
