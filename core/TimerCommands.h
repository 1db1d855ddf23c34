// The timer commands of the language. They read the frame clock, so they
// are for use after InitEngine.
#pragma once

#include <cstdint>

// Milliseconds between the last two frames; 1 when that is not above 0.
double GetFrameDuration();
// Milliseconds since the end of InitEngine.
double GetElapsedMs();
// Busy wait of n milliseconds on the clock (polls and presents nothing).
void WaitMilliseconds(double n);
// Sleeps n milliseconds.
void SleepMilliseconds(uint32_t n);
// The platform handle (0 on this platform).
int32_t GetPlatformHandle();
