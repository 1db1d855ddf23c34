// The PC board's virtual clock (GP2X_SIM_CLOCK=virtual): it starts at a
// fixed time, advances by a small fixed step at every read and to the target
// of every sleep, so scripted runs are deterministic and fast. Every call of
// platform/Clock.h goes by it while it is on.
#pragma once

#include <cstdint>

namespace platform {

bool ClockIsVirtual();
// The virtual clock's time in microseconds, without moving it on; -1 under
// the real clock.
int64_t VirtualMicroseconds();
// Sets the virtual clock's time in microseconds (a test puts back the time
// it found).
void SetVirtualMicroseconds(int64_t us);

}  // namespace platform
