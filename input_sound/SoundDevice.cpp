// Stand-in until the real service lands.
#include "input_sound/SoundDevice.h"

SoundDevice::SoundDevice() = default;
SoundDevice::~SoundDevice() = default;
