// Stand-in until the real service lands.
#include "input_sound/SoundSlot.h"

SoundSlot::SoundSlot() = default;
SoundSlot::~SoundSlot() = default;
