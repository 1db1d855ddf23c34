// The drive identity of "/dev/hda": the fallback of the hardware identity.
#pragma once

#include "core/StringValue.h"

// When "/dev/hda" opens (read-only, non-blocking) and answers the
// drive-identity request, text := the zero-terminated text that starts 40
// bytes into the identity record, cut at the record's end; true. Otherwise
// false and text unchanged.
bool ReadDriveIdentityText(StringValue& text);
