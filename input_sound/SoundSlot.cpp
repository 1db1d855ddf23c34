#include "input_sound/SoundSlot.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/DecodeFailureLog.h"
#include "input_sound/SoundFileLimits.h"
#include "input_sound/WaveReader.h"

namespace {

// The bytes sound takes once converted to the open device's format; 0 when
// no device is open.
uint64_t EffectDeviceBytes(const WaveSound& sound) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
    const uint64_t frames = sound.dataBytes / (uint64_t{sound.channels} * (sound.bits / 8));
    const uint64_t deviceFrames = (frames * uint64_t(rate) + sound.rate - 1) / sound.rate;
    return deviceFrames * uint64_t(channels) * ((format & 0xFF) / 8);
}

}  // namespace

SoundSlot::~SoundSlot() {
    if (sample) Mix_FreeChunk(sample);
    sample = nullptr;
}

int SoundSlot::Load(SoundDevice*, const char* path, int) {
    if (sample) Mix_FreeChunk(sample);
    sample = nullptr;
    FILE* file = std::fopen(path, "rb");
    if (!file) return 1;
    // The mixer sees only the canonical form of a WAVE file the reader
    // checked, never the file itself.
    std::string reason;
    WaveSound sound;
    SDL_RWops* stream = OpenCanonicalWave(file, reason, &sound);
    if (stream && EffectDeviceBytes(sound) > kMaxEffectDeviceBytes) {
        SDL_RWclose(stream);
        stream = nullptr;
        reason = "Bad WAV file (too long for a sound effect)";
    }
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
