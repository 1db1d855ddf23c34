// Stand-in until the real service lands.
// The audio device.
#pragma once

class SoundDevice {
public:
    SoundDevice();
    ~SoundDevice();
};
