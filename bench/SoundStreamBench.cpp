// The music stream at work as the mixer reads it on its audio thread: ten
// seconds of 44100 Hz 16-bit stereo read in the mixer's 1024-byte pieces
// from a WAVE file at 48000 or 32000 Hz (converted by the rate converter),
// and from MP3 files at 44100 and 48000 Hz (decoded, and converted where
// the rate differs), each beside the plain read of a WAVE file already at
// 44100 Hz stereo (the samples copied, nothing converted). The stream is
// opened once; each call seeks back to its start, which starts its source
// and converter anew, and reads it again.
// Counters as InTurns gives them: CPU milliseconds of each ten seconds,
// their ratio and the minor page faults. bench/callgrind_bench.sh
// 'SoundStream' '::ReadConverted\(' '::ReadPlain\(' gives their instructions.
#include <benchmark/benchmark.h>
#include <SDL/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "InTurns.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundFile.h"
#include "input_sound/SoundFileLimits.h"

namespace {

constexpr int kSeconds = 10;
constexpr StreamFormat kDevice{kSoundDeviceRate, kSoundDeviceChannels};
constexpr uint32_t kMixerPieceBytes = 1024;  // 256 frames, the device's buffer

// Ten seconds of two tones with a little noise, 16-bit stereo, as a WAVE file.
void WriteWave(const std::string& path, uint32_t rate) {
    const uint32_t frames = rate * kSeconds;
    std::string bytes = "RIFF____WAVEfmt ";
    auto put = [&](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    put(16, 4), put(1, 2), put(2, 2), put(rate, 4), put(rate * 4, 4), put(4, 2), put(16, 2);
    bytes += "data";
    put(frames * 4, 4);
    uint32_t seed = 5;
    for (uint32_t i = 0; i < frames; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double t = static_cast<double>(i) / rate;
        const double v = 0.4 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 3520 * t) + ((seed >> 20) / 4096.0 - 0.5) * 0.02;
        put(static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
        put(static_cast<uint16_t>(static_cast<int16_t>(-v * 32767)), 2);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) std::abort();
}

// The benchmark's sound files, written once into a folder that goes at exit:
// "44100.wav", "48000.wav", "32000.wav", and "44100.mp3" and "48000.mp3" as
// lame encodes those WAVE files (128 kbit/s).
class BenchSounds {
public:
    BenchSounds() {
        char pattern[] = "/tmp/gp2x-bench-sounds.XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir_ = pattern;
        for (uint32_t rate : {44100u, 48000u, 32000u}) WriteWave(Path(std::to_string(rate) + ".wav"), rate);
        for (const char* rate : {"44100", "48000"}) {
            const std::string command = "/usr/bin/lame --quiet -b 128 " + Path(std::string(rate) + ".wav") + " " +
                                        Path(std::string(rate) + ".mp3");
            if (std::system(command.c_str()) != 0) std::abort();
        }
    }
    ~BenchSounds() { std::filesystem::remove_all(dir_); }
    BenchSounds(const BenchSounds&) = delete;
    BenchSounds& operator=(const BenchSounds&) = delete;

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

const BenchSounds& Sounds() {
    static BenchSounds sounds;
    return sounds;
}

// The music stream of the file, at the device's format; aborts when it is
// refused.
SDL_RWops* OpenStream(const std::string& name) {
    const std::string path = Sounds().Path(name);
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string reason = "cannot be opened";
    SDL_RWops* stream = file ? OpenSoundFile(file, SoundUse::kMusic, kDevice, reason) : nullptr;
    if (!stream) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
        std::abort();
    }
    return stream;
}

// Reads the stream's first ten seconds from the start, as the mixer does.
bool ReadStream(SDL_RWops* stream) {
    unsigned char piece[kMixerPieceBytes];
    if (SDL_RWseek(stream, kCanonicalWaveHeaderBytes, RW_SEEK_SET) != static_cast<int>(kCanonicalWaveHeaderBytes)) return false;
    const uint32_t bytes = kDevice.rate * 4 * kSeconds;
    for (uint32_t read = 0; read + kMixerPieceBytes <= bytes; read += kMixerPieceBytes) {
        if (SDL_RWread(stream, piece, 1, kMixerPieceBytes) != static_cast<int>(kMixerPieceBytes)) return false;
    }
    benchmark::DoNotOptimize(piece);
    return true;
}

// The same, under names of their own for callgrind.
[[gnu::noipa]] bool ReadConverted(SDL_RWops* stream) { return ReadStream(stream); }
[[gnu::noipa]] bool ReadPlain(SDL_RWops* stream) { return ReadStream(stream); }

void SoundStream(benchmark::State& state, const char* name) {
    SDL_RWops* converted = OpenStream(name);
    SDL_RWops* plain = OpenStream("44100.wav");
    InTurns(
        state, "stream", [&] { return ReadConverted(converted); }, "plain", [&] { return ReadPlain(plain); });
    SDL_RWclose(converted);
    SDL_RWclose(plain);
}

}  // namespace

BENCHMARK_CAPTURE(SoundStream, wave_48000_vs_plain_44100, "48000.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SoundStream, wave_32000_vs_plain_44100, "32000.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SoundStream, mp3_44100_vs_plain_44100, "44100.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SoundStream, mp3_48000_vs_plain_44100, "48000.mp3")->Unit(benchmark::kMillisecond);
