// The clock behind every time the system reads or waits for.
//
// On the handheld: the wall clock, the audio library's tick and the real
// sleeps. The PC board adds a virtual clock (platform/pc/VirtualClock.h).
#pragma once

#include <sys/time.h>

#include <cstdint>

namespace platform {

// The wall clock (gettimeofday).
void GetTimeOfDay(timeval* tv);
// Seconds since 1970 (time).
int64_t TimeSeconds();
// Milliseconds since the board started (the audio library's tick).
uint32_t TicksMs();
// Sleeps (nanosleep, usleep).
void SleepNanoseconds(int64_t ns);
inline void SleepMicroseconds(int64_t us) { SleepNanoseconds(us * 1000); }

}  // namespace platform
