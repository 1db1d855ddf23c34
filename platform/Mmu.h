// The MMU kernel module step of upper-memory start-up.
#pragma once

namespace platform {

// Makes sure the MMU kernel module is loaded and its device opens; true on
// success. On the handheld: "/sbin/modprobe mmuhack" when "/etc/open2x"
// exists, else "/sbin/insmod mmuhack.o" when "/dev/mmuhack" does not open
// (printing "On Open2X modprobing mmuhack.o" on the first path). The PC
// board has no module to load: the step prints nothing and succeeds.
bool EnsureMmuModule();

}  // namespace platform
