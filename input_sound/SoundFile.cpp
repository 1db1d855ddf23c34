#include "input_sound/SoundFile.h"

#include <memory>

#include "input_sound/Mp3Reader.h"
#include "input_sound/Mp3Samples.h"
#include "input_sound/SoundFileLimits.h"
#include "input_sound/WaveReader.h"
#include "input_sound/WaveSamples.h"

namespace {

// The checked samples of the file, or null with reason set (the file then
// closed); kind is "WAV" or "MP3".
std::unique_ptr<SampleSource> OpenSamples(FILE* file, SoundUse use, const char*& kind, std::string& reason) {
    unsigned char head[12];
    const bool wave = IsWaveHeader(head, std::fread(head, 1, sizeof head, file));
    kind = "WAV";
    // An effect is called an MP3 file only where an MPEG audio frame was
    // found; any other bytes (zero bytes alone, however many) are no WAVE
    // file. Music takes what looks like MP3 to the MP3 reader, which says
    // what it found.
    if (use == SoundUse::kEffect && !wave && StartsWithMp3Frame(file)) {
        reason = "Unsupported sound effect format (an MP3 file: sound effects are WAV files, MP3 files play as music)";
    } else if (use == SoundUse::kEffect || wave) {
        WaveSound sound;
        if (ReadWave(file, sound, reason)) return OpenWaveSamples(file, sound);
    } else if (IsMp3File(file)) {
        kind = "MP3";
        Mp3Frames frames;
        if (ReadMp3(file, frames, reason)) return OpenMp3Samples(file, frames, reason);
    } else {
        reason = "Unrecognized music format (only WAV and MP3 files are played)";
    }
    std::fclose(file);
    return nullptr;
}

// Seconds of frames at rate Hz, rounded up.
uint64_t SecondsUp(uint64_t frames, uint64_t rate) { return (frames + rate - 1) / rate; }

SDL_RWops* Open(FILE* file, SoundUse use, const StreamFormat* device, std::string& reason) {
    const char* kind = nullptr;
    std::unique_ptr<SampleSource> samples = OpenSamples(file, use, kind, reason);
    if (!samples) return nullptr;
    const StreamFormat format = device ? *device : DeviceStreamFormat(*samples);
    const uint64_t bytes = StreamSampleBytes(*samples, format);
    const std::string bad = std::string("Bad ") + kind + " file (";
    if (bytes >= kMaxSoundStreamBytes - kCanonicalWaveHeaderBytes) {
        reason = bad + "2 GB or more at the sound device's rate)";
        return nullptr;
    }
    if (use == SoundUse::kEffect && bytes > kMaxEffectDeviceBytes) {
        // The limit in whole seconds at the device's format, rounded down, and
        // the sound's length rounded up: the line never shows a sound within
        // the limit.
        const uint64_t bytesPerSecond = uint64_t{format.rate} * static_cast<uint64_t>(format.channels) * kStreamSampleBytes;
        const uint64_t limit = kMaxEffectDeviceBytes / bytesPerSecond;
        reason = bad + "too long for a sound effect: " + std::to_string(SecondsUp(samples->frames(), samples->rate())) +
                 " s, at most " + std::to_string(limit) + " s)";
        return nullptr;
    }
    SDL_RWops* stream =
        OpenSoundStream(std::move(samples), format, use == SoundUse::kMusic ? StreamPlay::kLooped : StreamPlay::kOnce);
    if (!stream) reason = bad + "its rate cannot be converted)";
    return stream;
}

}  // namespace

SDL_RWops* OpenSoundFile(FILE* file, SoundUse use, std::string& reason) { return Open(file, use, nullptr, reason); }

SDL_RWops* OpenSoundFile(FILE* file, SoundUse use, const StreamFormat& device, std::string& reason) {
    return Open(file, use, &device, reason);
}
