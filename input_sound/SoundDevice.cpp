#include "input_sound/SoundDevice.h"

#include <SDL/SDL_mixer.h>


namespace {
constexpr int kFrequency = 44100;
constexpr Uint16 kFormat = AUDIO_S16;  // 0x8010, signed 16-bit little-endian
constexpr int kChannels = 2;
constexpr int kBufferSamples = 256;
}  // namespace

SoundDevice::SoundDevice() {
    if (Mix_OpenAudio(kFrequency, kFormat, kChannels, kBufferSamples) == 0) {
        Mix_Volume(-1, MIX_MAX_VOLUME);
        Mix_VolumeMusic(64);
    }
}

SoundDevice::~SoundDevice() { Mix_CloseAudio(); }
