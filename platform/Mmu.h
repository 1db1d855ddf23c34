// The MMU kernel-module step of the upper-memory start-up.
//
// On the handheld this makes sure the MMU module is loaded (and prints the
// step's own log lines); on the PC board there is no such module and the
// step does nothing.
#pragma once

namespace platform {

// True when the module is (or need not be) in place.
bool LoadMmuModule();

}  // namespace platform
