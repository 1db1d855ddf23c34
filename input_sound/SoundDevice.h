// The audio device: opened once at engine start, closed at shutdown.
#pragma once

// The format the device asks the mixer for: 44100 Hz, stereo (signed 16-bit
// samples).
constexpr int kSoundDeviceRate = 44100;  // Hz
constexpr int kSoundDeviceChannels = 2;

class SoundDevice {
public:
    // Opens the mixer: 44100 Hz, signed 16-bit, stereo, 256-sample buffer;
    // all channels at full volume and the music at half. A failure is not
    // reported and leaves sound silent.
    SoundDevice();
    // Closes the mixer.
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
};

// The process-wide sound device; null until the engine creates it.
extern SoundDevice* g_soundDevice;
