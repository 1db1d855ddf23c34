/*
 * Synthesises the music loop: 8 bars at 120 beats a minute, 705600 samples at 44.1 kHz. Lead, bass
 * and arpeggio are note lists built from the chord tables and rendered with band-limited pulse or
 * triangle waves; RenderDrums adds kick, snare and hi-hats. Every write index is taken modulo the
 * loop length, so tails past the end continue at the start. The echo and low-pass also treat the
 * buffer as a circle, so the loop repeats without a seam.
 */
#include "tools/assetgen/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr int kMusicRate = 44100;
constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr int kBars = 8;

struct Note {
    double beat;    // start, in beats from the loop's start
    double length;  // in beats
    int midi;       // MIDI note number
};

// MIDI 69 is 440 Hz and each step is a semitone: 57 gives 220 Hz.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Band-limited step correction for the pulse oscillator.
double PolyBlep(double t, double dt) {
    // Within one sample step after the rising edge, the correction climbs from -1 at t = 0 to 0 at
    // t = dt. Just before the wrap it climbs from 0 to 1, smoothing the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

enum class Wave { Pulse50, Pulse25, Pulse12, Triangle };

double Oscillator(Wave wave, double phase, double dt) {
    if (wave == Wave::Triangle) return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    double duty = wave == Wave::Pulse50 ? 0.5 : wave == Wave::Pulse25 ? 0.25 : 0.125;
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // The falling edge sits at phase = duty; shifting by duty moves it to 0, so the same
    // correction, subtracted, smooths it.
    double shifted = phase - duty;
    if (shifted < 0) shifted += 1.0;
    v -= PolyBlep(shifted, dt);
    return v;
}

// Renders notes into the loop; a note that runs past the end wraps round.
void RenderVoice(std::vector<float>& out, const std::vector<Note>& notes, Wave wave, double gain,
                 double release = 0.03) {
    const size_t n = out.size();
    for (const Note& note : notes) {
        const double f = Frequency(note.midi), dt = f / kMusicRate;
        // Notes are cut 12 ms early so repeated ones are separated. A 1-beat note gates for 0.488
        // s and, with a 0.03 s release, renders 22843 samples.
        const double gate = note.length * kBeat - 0.012;
        const size_t start = static_cast<size_t>(std::lround(note.beat * kBeat * kMusicRate));
        const size_t count = static_cast<size_t>((gate + release) * kMusicRate);
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kMusicRate;
            // The attack reaches full level in 4 ms, then the level decays toward 0.65 with an 80
            // ms time constant; past the gate it falls linearly to zero over release.
            double env = std::min(1.0, t / 0.004);                       // attack
            env *= 0.65 + 0.35 * std::exp(-t / 0.08);                    // decay to sustain
            if (t > gate) env *= std::max(0.0, 1.0 - (t - gate) / release);  // release
            out[(start + i) % n] += static_cast<float>(gain * env * Oscillator(wave, phase, dt));
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
        }
    }
}

void RenderDrums(std::vector<float>& out) {
    const size_t n = out.size();
    Noise noise(2463534242u);
    const size_t beatSamples = static_cast<size_t>(kBeat * kMusicRate);
    // 32 beats: a kick on each even beat, a snare on each odd one, and two hi-hats in every beat.
    for (int beat = 0; beat < kBars * 4; ++beat) {
        const size_t start = beat * beatSamples;
        if (beat % 2 == 0) {
            // Kick: a sine dropping from 150 Hz to 50 Hz.
            double phase = 0;
            for (size_t i = 0; i < static_cast<size_t>(0.18 * kMusicRate); ++i) {
                double t = static_cast<double>(i) / kMusicRate;
                // Frequency starts at 150 Hz and falls toward 50; summing it into phase sample by
                // sample keeps the sweep free of jumps.
                phase += 2 * std::numbers::pi * (50.0 + 100.0 * std::exp(-t / 0.03)) / kMusicRate;
                out[(start + i) % n] += static_cast<float>(0.55 * std::exp(-t / 0.06) * std::sin(phase) *
                                                           std::min(1.0, t / 0.002));
            }
        } else {
            // Snare: noise with a short tone.
            for (size_t i = 0; i < static_cast<size_t>(0.16 * kMusicRate); ++i) {
                double t = static_cast<double>(i) / kMusicRate;
                double v = 0.28 * noise.Next() * std::exp(-t / 0.045) +
                           0.18 * std::sin(2 * std::numbers::pi * 190 * t) * std::exp(-t / 0.03);
                out[(start + i) % n] += static_cast<float>(v * std::min(1.0, t / 0.001));
            }
        }
        // Hi-hats on every eighth: short high noise.
        for (int half = 0; half < 2; ++half) {
            const size_t hs = start + half * beatSamples / 2;
            float prev = 0;
            for (size_t i = 0; i < static_cast<size_t>(0.04 * kMusicRate); ++i) {
                double t = static_cast<double>(i) / kMusicRate;
                float w = noise.Next();
                // The difference of successive noise values keeps the high part; the hat on the
                // beat (0.1) is louder than the one half a beat later (0.07).
                float high = w - prev;
                prev = w;
                out[(hs + i) % n] += static_cast<float>((half ? 0.07 : 0.1) * high * std::exp(-t / 0.012));
            }
        }
    }
}

}  // namespace

Sound ComposeMusicLoop() {
    const size_t total = static_cast<size_t>(kBars * 4 * kBeat * kMusicRate);
    // Chords, one a bar: Am F C G Am F G E (E leads back to Am at the loop).
    const int chordRoot[kBars] = {57, 53, 48, 55, 57, 53, 55, 52};
    const int chordThird[kBars] = {3, 4, 4, 4, 3, 4, 4, 4};

    std::vector<Note> lead;
    // Notes are laid end to end from the bar's start at b * 4 beats, and a MIDI number of 0 or
    // below only advances time, as a rest. Each bar below sums to 4 beats.
    auto bar = [&](int b, std::initializer_list<std::pair<int, double>> notes) {
        double at = b * 4.0;
        for (auto [midi, len] : notes) {
            if (midi > 0) lead.push_back({at, len, midi});
            at += len;
        }
    };
    bar(0, {{69, 1}, {72, 0.5}, {76, 0.5}, {74, 1}, {72, 1}});
    bar(1, {{69, 1.5}, {67, 0.5}, {65, 1}, {69, 1}});
    bar(2, {{67, 1}, {76, 1}, {74, 0.5}, {72, 0.5}, {76, 1}});
    bar(3, {{74, 2}, {71, 1}, {67, 1}});
    bar(4, {{69, 0.5}, {71, 0.5}, {72, 1}, {76, 1}, {81, 1}});
    bar(5, {{79, 1}, {77, 0.5}, {76, 0.5}, {72, 1}, {69, 1}});
    bar(6, {{71, 1}, {74, 1}, {79, 1}, {77, 1}});
    bar(7, {{76, 1.5}, {74, 0.5}, {71, 1}, {68, 1}});

    std::vector<Note> bass, arpeggio;
    for (int b = 0; b < kBars; ++b) {
        const int root = chordRoot[b] - 12;
        // Bass alternates root and octave in eighths: bar 0 plays 45, 57, 45, 57 and so on.
        for (int e = 0; e < 8; ++e) bass.push_back({b * 4.0 + e * 0.5, 0.5, root + ((e % 2) ? 12 : 0)});
        const int tones[4] = {chordRoot[b] + 12, chordRoot[b] + 12 + chordThird[b], chordRoot[b] + 19,
                              chordRoot[b] + 24};
        // Sixteenths cycle root, third, fifth and octave, an octave up: bar 0 gives 69, 72, 76,
        // 81.
        for (int s = 0; s < 16; ++s) arpeggio.push_back({b * 4.0 + s * 0.25, 0.25, tones[s % 4]});
    }

    std::vector<float> dryLead(total, 0.0f), mix(total, 0.0f);
    RenderVoice(dryLead, lead, Wave::Pulse25, 0.22, 0.05);
    RenderVoice(mix, arpeggio, Wave::Pulse12, 0.05, 0.02);
    RenderVoice(mix, bass, Wave::Triangle, 0.32, 0.02);
    RenderDrums(mix);
    // The lead with two echo taps three sixteenths apart, read round the loop.
    const size_t echo = static_cast<size_t>(0.75 * kBeat * kMusicRate);
    // echo is 16537 samples (0.375 s, truncated); adding total or 2 * total before subtracting
    // keeps the unsigned index from going below zero.
    for (size_t i = 0; i < total; ++i)
        mix[i] += dryLead[i] + 0.32f * dryLead[(i + total - echo) % total] +
                  0.12f * dryLead[(i + 2 * total - 2 * echo) % total];

    // A gentle low-pass, run twice round the loop so that its state at the
    // start equals its state at the end.
    float state = 0;
    std::vector<float> filtered(total);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < total; ++i) {
            // One-pole filter; the second pass starts from the state left at the loop's end and
            // overwrites the first pass's output.
            state += 0.55f * (mix[i] - state);
            filtered[i] = state;
        }

    Sound s;
    s.rate = kMusicRate;
    s.samples = std::move(filtered);
    Normalise(s, 0.8f);
    return s;
}

}  // namespace assetgen
