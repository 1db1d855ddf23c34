// A slot holding one loaded sound sample.
#pragma once

#include <SDL/SDL_mixer.h>

class SoundDevice;

// Number of slots the engine creates, and the slots the commands address.
constexpr int kSoundSlotCount = 256;
constexpr int kSoundSlotsUsed = 128;

class SoundSlot {
public:
    SoundSlot() = default;
    ~SoundSlot();
    SoundSlot(const SoundSlot&) = delete;
    SoundSlot& operator=(const SoundSlot&) = delete;

    // Frees the old sample and loads the WAVE file at path through
    // input_sound/WaveReader.h; the slot stays empty when the file cannot be
    // opened or read (a file that opens but that the reader refuses, or that
    // the mixer cannot load, is logged: LogDecodeFailure). Always 1. The
    // device and the extra number are not used.
    int Load(SoundDevice* device, const char* path, int extra);
    // Plays the sample once on the first free channel at percent (0..100)
    // of full volume. The channel, or -1 (empty slot, no free channel).
    // The pan is not used on this platform.
    int Play(int pan, int percent);
    // 1 when channel is not -1 and plays something (the slot is not asked).
    int IsPlaying(int channel) const;
    // Halts every channel. Always 1.
    int StopAll() const;

    Mix_Chunk* sample = nullptr;
};

// The process-wide array of kSoundSlotCount slots; null until the engine
// creates it.
extern SoundSlot* g_soundSlots;
