#include "input_sound/SoundSlot.h"

#include <cstdio>
#include <string>

#include "core/DecodeFailureLog.h"
#include "input_sound/SoundFile.h"

SoundSlot::~SoundSlot() {
    if (sample) Mix_FreeChunk(sample);
    sample = nullptr;
}

int SoundSlot::Load(SoundDevice*, const char* path, int) {
    if (sample) Mix_FreeChunk(sample);
    sample = nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) return 1;
    // The mixer sees only the stream of a WAVE file the reader checked, at
    // the device's rate, never the file itself.
    std::string reason;
    SDL_RWops* stream = OpenSoundFile(file, SoundUse::kEffect, reason);
    if (!stream) {
        LogDecodeFailure("sound", path, reason.c_str());
        return 1;
    }
    sample = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    // Without an open audio device nothing loads, and that is no fault of
    // the file.
    if (!sample && Mix_QuerySpec(nullptr, nullptr, nullptr)) LogDecodeFailure("sound", path, Mix_GetError());
    return 1;
}

int SoundSlot::Play(int, int percent) {
    if (!sample) return -1;
    Mix_VolumeChunk(sample, percent * MIX_MAX_VOLUME / 100);
    return Mix_PlayChannelTimed(-1, sample, 0, -1);
}

int SoundSlot::IsPlaying(int channel) const { return (channel != -1 && Mix_Playing(channel)) ? 1 : 0; }

int SoundSlot::StopAll() const {
    Mix_HaltChannel(-1);
    return 1;
}
