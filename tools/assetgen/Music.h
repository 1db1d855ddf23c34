// The table music: eight bars of a chiptune-like tune (pulse lead, arpeggio,
// triangle bass, noise drums) rendered as one seamless loop, mono 44100 Hz.
#pragma once

#include "tools/assetgen/WavFile.h"

namespace assetgen {

// The loop: its last sample leads straight back into its first (every echo
// and note tail that would pass the end wraps round to the start).
Sound ComposeMusicLoop();

}  // namespace assetgen
