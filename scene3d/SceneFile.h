// The ";KMW" scene file: several models, and the texture images meant for
// them, loaded into one object slot.
//
// The first four bytes are ";KMW" (to the INI reader a comment line); the
// rest is INI syntax:
//   ;KMW
//   [textures]
//   count=1
//   1=wood.bmp
//   [objects]
//   count=2
//   1=table.kmd
//   1ta=1
//   1tb=0
//   2=chair.kmd
// Names are relative to the scene file's folder (cut after its last "/" or
// "\"); sections and keys match ignoring case, the first of a repeated
// section or key wins; numbers are read as by strtod and truncated. A
// missing count reads as 0; a missing texture is skipped and a missing model
// leaves an empty mesh. The images are decoded and dropped (the slot keeps
// only their count); the texture numbers "<n>ta", "<n>tb" are stored in mesh
// n - 1, one less than written when above 0.
#pragma once

#include <cstdint>

#include "core/StringValue.h"

class IniStore;
struct ObjectSlot;

// The most textures, and the most objects, a scene may list; a scene with
// more loads nothing after a log line.
inline constexpr int32_t kMaxSceneEntries = 65536;

// Loads the scene file name (found through the general resolver) into the
// emptied slot, with keyColour (0xBBGGRR, or -1) as the textures' key. The
// slot is marked used and a scene whatever the file holds. Returns 1.
int LoadScene(const char* name, ObjectSlot& slot, int32_t keyColour);

// The value of key in section (both ignoring case, first match), or
// "NO_DATA".
StringValue GetSceneValue(IniStore& store, const StringValue& section, const StringValue& key);
