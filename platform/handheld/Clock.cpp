// The handheld's clock: the wall clock, the audio library's millisecond tick
// and the real sleeps, nothing in between. There is no virtual clock here:
// deterministic scripted runs belong to the PC board.
#include "platform/Clock.h"

#include <SDL/SDL.h>
#include <time.h>

namespace platform {

void GetTimeOfDay(timeval* tv) { gettimeofday(tv, nullptr); }

int64_t TimeSeconds() { return static_cast<int64_t>(time(nullptr)); }

uint32_t TicksMs() { return SDL_GetTicks(); }

void SleepNanoseconds(int64_t ns) {
    if (ns <= 0) return;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    while (nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace platform
