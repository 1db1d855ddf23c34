// Stand-in until the real service lands.
// One loaded sound sample.
#pragma once

struct Mix_Chunk;

class SoundSlot {
public:
    SoundSlot();
    ~SoundSlot();

    Mix_Chunk* sample = nullptr;
};

// Number of sound slots the engine creates.
constexpr int kSoundSlotCount = 256;
