// The board's vertical-sync signal (bit 4 of SoC register 0x1182).
#pragma once

namespace platform {

// Real clock: high for about 1 ms of every 1/60 s. Virtual clock: the level
// toggles at every read, so a wait for the next rising edge never blocks.
bool ReadVerticalSyncLevel();

}  // namespace platform
