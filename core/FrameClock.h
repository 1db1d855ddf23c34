// The frame clock and the time value every timer of the runtime reads.
#pragma once

#include <sys/time.h>

struct FrameClock {
    double current;      // milliseconds of the time value at the last frame
    double previous;     // ... at the frame before
    double startOffset;  // ... when initialisation ended
};

extern FrameClock g_frameClock;

// Milliseconds of the wall clock since origin, in doubles:
// (seconds - origin seconds) * 1000 + (microseconds - origin microseconds) / 1000.
double ClockMilliseconds(const timeval& origin);

// The time value: ClockMilliseconds from the screen object's clock origin
// (0, so milliseconds since 1970, while no screen object exists).
double TimeValue();
