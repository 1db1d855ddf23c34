/*
 * Opens the mixer when constructed and closes it when destroyed; the volumes are set only when
 * opening succeeds.
 */
#include "input_sound/SoundDevice.h"

#include <SDL/SDL_mixer.h>

namespace {
constexpr Uint16 kFormat = AUDIO_S16;  // 0x8010, signed 16-bit little-endian
constexpr int kBufferSamples = 256;
}  // namespace

SoundDevice::SoundDevice() {
    if (Mix_OpenAudio(kSoundDeviceRate, kFormat, kSoundDeviceChannels, kBufferSamples) == 0) {
        Mix_Volume(-1, MIX_MAX_VOLUME);
        Mix_VolumeMusic(64);
    }
}

SoundDevice::~SoundDevice() { Mix_CloseAudio(); }
