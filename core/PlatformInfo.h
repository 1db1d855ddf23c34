// The platform-information query: answers a key ("", "GLEXT:...", "ID",
// "DEVICE", "TIME", "BATTERY") with a text; other keys give "NO_DATA".
#pragma once

#include "core/StringValue.h"

// The key is turned to upper case in place (a..z only): the caller's
// string changes.
//   ""              "GP2X"
//   "GLEXT:..."     "0"
//   "ID"            the hardware identity, else the drive identity's text,
//                   else "FA17ED"
//   "DEVICE"        "F200" with a touchscreen, else "F100"
//   "TIME"          local date and time, "2026-3-4  9: 5: 7"
//   "BATTERY"       the battery percent as number text
StringValue GetPlatformInfo(StringValue& key);
