// The clock behind every time the system reads or waits for.
//
// Real clock: the host's wall clock and sleeps. Virtual clock
// (GP2X_SIM_CLOCK=virtual): starts at a fixed time, advances by a small fixed
// step at every read and to the target of every sleep, so scripted runs are
// deterministic and fast.
#pragma once

#include <sys/time.h>

#include <cstdint>

namespace platform {

bool ClockIsVirtual();
// The wall clock (gettimeofday).
void GetTimeOfDay(timeval* tv);
// Seconds since 1970 (time).
int64_t TimeSeconds();
// Milliseconds since the board started (the audio library's tick).
uint32_t TicksMs();
// The virtual clock's time in microseconds, without moving it on; -1 under
// the real clock.
int64_t VirtualMicroseconds();
// Sleeps (nanosleep, usleep).
void SleepNanoseconds(int64_t ns);
inline void SleepMicroseconds(int64_t us) { SleepNanoseconds(us * 1000); }

}  // namespace platform
