/*
 * Keeps the global frame clock and turns the wall clock into milliseconds since the screen
 * object's clock origin.
 */
#include "core/FrameClock.h"

#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"
#include "platform/Clock.h"

FrameClock g_frameClock = {0, 0, 0};

double ClockMilliseconds(const timeval& origin) {
    // Example: origin 10 s 900000 us and now 12 s 100000 us give 2000 + (-800000 / 1000) = 1200
    // ms; a negative microsecond part needs no borrow.
    timeval now;
    platform::GetTimeOfDay(&now);
    return static_cast<double>(now.tv_sec - origin.tv_sec) * 1000.0 +
           static_cast<double>(now.tv_usec - origin.tv_usec) / 1000.0;
}

double TimeValue() {
    static const timeval kNoOrigin = {0, 0};
    return ClockMilliseconds(g_screen ? g_screen->clockOrigin : kNoOrigin);
}
