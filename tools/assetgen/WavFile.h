// Sampled sound and its 16-bit PCM WAV file form.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Sound {
    int rate = 22050;           // samples per second
    std::vector<float> samples;  // mono, nominally -1..1
};

// Scales the sound so that its peak is `peak` (0..1); silence stays silent.
void Normalise(Sound& sound, float peak);

// Writes a mono 16-bit PCM WAV file (samples clipped to -1..1).
// Returns an empty text on success, else what went wrong.
std::string WriteWav(const std::string& path, const Sound& sound);

}  // namespace assetgen
