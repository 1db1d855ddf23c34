#include "tools/assetgen/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr int kEffectRate = 22050;

Sound Silence(double seconds) {
    Sound s;
    s.rate = kEffectRate;
    s.samples.assign(static_cast<size_t>(seconds * kEffectRate), 0.0f);
    return s;
}

// Ramps the last few milliseconds to zero so the sound never ends on a step.
void FadeTail(Sound& s, double seconds) {
    size_t n = std::min(s.samples.size(), static_cast<size_t>(seconds * s.rate));
    for (size_t i = 0; i < n; ++i) s.samples[s.samples.size() - 1 - i] *= static_cast<float>(i) / n;
}

// Adds a decaying sine whose pitch glides from f0 to f1.
void AddTone(Sound& s, double start, double f0, double f1, double decay, double amp, double length) {
    double phase = 0;
    size_t first = static_cast<size_t>(start * s.rate);
    size_t count = static_cast<size_t>(length * s.rate);
    for (size_t i = 0; i < count && first + i < s.samples.size(); ++i) {
        double t = static_cast<double>(i) / s.rate;
        double f = f1 + (f0 - f1) * std::exp(-t / (length / 4));
        phase += 2 * std::numbers::pi * f / s.rate;
        double attack = std::min(1.0, t / 0.0015);
        s.samples[first + i] += static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(phase));
    }
}

}  // namespace

Sound MakeCardFlip() {
    // A papery flick: a burst of brightened noise and a tiny falling blip.
    Sound s = Silence(0.045);
    Noise noise(12345);
    float low = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        double t = static_cast<double>(i) / kEffectRate;
        float n = noise.Next();
        low += 0.35f * (n - low);
        float bright = n - low;
        s.samples[i] = static_cast<float>(bright * std::exp(-t / 0.007) * std::min(1.0, t / 0.0008));
    }
    AddTone(s, 0.0, 2600, 1500, 0.008, 0.35, 0.04);
    Normalise(s, 0.6f);
    FadeTail(s, 0.005);
    return s;
}

Sound MakeClick() {
    Sound s = Silence(0.05);
    Noise noise(777);
    for (size_t i = 0; i < s.samples.size(); ++i) {
        double t = static_cast<double>(i) / kEffectRate;
        s.samples[i] = static_cast<float>(0.5 * noise.Next() * std::exp(-t / 0.0012));
    }
    AddTone(s, 0.0, 1900, 1700, 0.009, 0.8, 0.05);
    AddTone(s, 0.0, 3800, 3400, 0.004, 0.3, 0.05);
    Normalise(s, 0.55f);
    FadeTail(s, 0.006);
    return s;
}

Sound MakeChime() {
    // Two bell notes a fifth apart.
    Sound s = Silence(0.42);
    const double notes[2] = {987.77, 1479.98};
    for (int k = 0; k < 2; ++k) {
        double start = k * 0.11;
        AddTone(s, start, notes[k], notes[k], 0.12, 0.6, 0.3);
        AddTone(s, start, notes[k] * 2.01, notes[k] * 2.01, 0.05, 0.2, 0.2);
        AddTone(s, start, notes[k] * 3.0, notes[k] * 3.0, 0.025, 0.1, 0.1);
    }
    Normalise(s, 0.6f);
    FadeTail(s, 0.03);
    return s;
}

Sound MakeKnock() {
    // A knuckle on wood: a low thud with a falling pitch and a short woody click.
    Sound s = Silence(0.14);
    AddTone(s, 0.0, 260, 150, 0.028, 0.9, 0.14);
    AddTone(s, 0.0, 620, 480, 0.010, 0.4, 0.06);
    Noise noise(4242);
    float band = 0, low = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        double t = static_cast<double>(i) / kEffectRate;
        float n = noise.Next();
        low += 0.2f * (n - low);
        band += 0.5f * (low - band);
        s.samples[i] += static_cast<float>(0.8 * (low - band) * std::exp(-t / 0.004));
    }
    Normalise(s, 0.7f);
    FadeTail(s, 0.02);
    return s;
}

Sound MakeWinJingle() {
    // A rising major arpeggio over a shower of coin clinks.
    Sound s = Silence(1.1);
    const double arpeggio[5] = {1046.50, 1318.51, 1567.98, 2093.00, 2637.02};
    for (int k = 0; k < 5; ++k) {
        double start = k * 0.07;
        double length = k == 4 ? 0.7 : 0.3;
        double decay = k == 4 ? 0.22 : 0.09;
        // A soft square-ish tone: odd harmonics falling away.
        for (int h = 1; h <= 5; h += 2) AddTone(s, start, arpeggio[k] * h, arpeggio[k] * h, decay, 0.35 / h, length);
    }
    Noise noise(99);
    for (int c = 0; c < 14; ++c) {
        double start = 0.05 + 0.055 * c + 0.02 * (noise.Next() + 1.0);
        double base = 3000 + 1400 * (noise.Next() + 1.0);
        // Metal rings at inharmonic partials.
        AddTone(s, start, base, base, 0.05, 0.22, 0.25);
        AddTone(s, start, base * 1.52, base * 1.52, 0.03, 0.14, 0.2);
        AddTone(s, start, base * 2.31, base * 2.31, 0.02, 0.08, 0.15);
    }
    Normalise(s, 0.7f);
    FadeTail(s, 0.08);
    return s;
}

}  // namespace assetgen
