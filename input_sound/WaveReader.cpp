#include "input_sound/WaveReader.h"

#include <sys/types.h>

#include <cstring>

#include "input_sound/SoundFileLimits.h"
#include "input_sound/SoundStream.h"

namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kPcmFormatBytes = 16;

uint16_t WaveField16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t WaveField32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutWaveField16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void PutWaveField32(std::string& out, uint32_t v) {
    PutWaveField16(out, v & 0xFFFF);
    PutWaveField16(out, v >> 16);
}

bool RefuseWave(std::string& reason, const std::string& what) {
    reason = "Bad WAV file (" + what + ")";
    return false;
}

// Checks the first 16 bytes of a "fmt " chunk and keeps the format.
bool ReadFormat(const unsigned char* fields, WaveSound& sound, std::string& reason) {
    const uint16_t format = WaveField16(fields);
    sound.channels = WaveField16(fields + 2);
    sound.rate = WaveField32(fields + 4);
    sound.bits = WaveField16(fields + 14);
    if (format != kWavePcmFormat) return RefuseWave(reason, "format " + std::to_string(format) + " is not PCM");
    if (sound.channels < kWaveMinChannels || sound.channels > kWaveMaxChannels)
        return RefuseWave(reason, std::to_string(sound.channels) + " channels");
    if (sound.rate < kWaveMinRate || sound.rate > kWaveMaxRate)
        return RefuseWave(reason, "rate of " + std::to_string(sound.rate) + " Hz");
    if (sound.bits != kWaveSmallSampleBits && sound.bits != kWaveLargeSampleBits)
        return RefuseWave(reason, std::to_string(sound.bits) + " bits per sample");
    return true;
}

}  // namespace

bool IsWaveHeader(const unsigned char* head, size_t size) {
    return size >= kRiffHeaderBytes && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

bool ReadWave(FILE* file, WaveSound& sound, std::string& reason) {
    unsigned char header[kRiffHeaderBytes];
    if (fseeko(file, 0, SEEK_END) != 0) return RefuseWave(reason, "cannot be read");
    const off_t end = ftello(file);
    if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) return RefuseWave(reason, "cannot be read");
    const auto size = static_cast<uint64_t>(end);
    if (std::fread(header, 1, sizeof header, file) != sizeof header || !IsWaveHeader(header, sizeof header))
        return RefuseWave(reason, "no RIFF WAVE header");

    bool haveFormat = false, haveData = false;
    uint64_t dataOffset = 0, dataBytes = 0;
    for (uint64_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= size && !(haveFormat && haveData);) {
        unsigned char chunk[kChunkHeaderBytes];
        if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0 || std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
            return RefuseWave(reason, "cannot be read");
        const uint64_t body = at + kChunkHeaderBytes;
        const uint32_t length = WaveField32(chunk + 4);
        const bool inFile = length <= size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (length < kPcmFormatBytes)
                return RefuseWave(reason, "format chunk of " + std::to_string(length) + " bytes");
            if (!inFile) return RefuseWave(reason, "format chunk past the end of the file");
            unsigned char fields[kPcmFormatBytes];
            if (std::fread(fields, 1, sizeof fields, file) != sizeof fields) return RefuseWave(reason, "cannot be read");
            if (!ReadFormat(fields, sound, reason)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            if (!inFile) return RefuseWave(reason, "data past the end of the file");
            dataOffset = body;
            dataBytes = length;
            haveData = true;
        }
        at = body + length + (length & 1);
    }
    if (!haveFormat) return RefuseWave(reason, "no format chunk");
    if (!haveData) return RefuseWave(reason, "no data chunk");

    const uint32_t frameBytes = sound.channels * (sound.bits / 8u);
    dataBytes -= dataBytes % frameBytes;
    if (dataBytes == 0) return RefuseWave(reason, "no samples");
    if (dataBytes >= kMaxSoundStreamBytes - kCanonicalWaveHeaderBytes) return RefuseWave(reason, "2 GB of samples or more");
    sound.dataOffset = dataOffset;
    sound.dataBytes = static_cast<uint32_t>(dataBytes);
    return true;
}

std::string CanonicalWaveHeader(const WaveSound& sound) {
    const uint32_t frameBytes = sound.channels * (sound.bits / 8u);
    std::string out;
    out.reserve(kCanonicalWaveHeaderBytes);
    out += "RIFF";
    PutWaveField32(out, kCanonicalWaveHeaderBytes - 8 + sound.dataBytes);
    out += "WAVEfmt ";
    PutWaveField32(out, kPcmFormatBytes);
    PutWaveField16(out, kWavePcmFormat);
    PutWaveField16(out, sound.channels);
    PutWaveField32(out, sound.rate);
    PutWaveField32(out, sound.rate * frameBytes);
    PutWaveField16(out, frameBytes);
    PutWaveField16(out, sound.bits);
    out += "data";
    PutWaveField32(out, sound.dataBytes);
    return out;
}

SDL_RWops* OpenCanonicalWave(FILE* file, std::string& reason, WaveSound* format) {
    WaveSound sound;
    if (!ReadWave(file, sound, reason)) {
        std::fclose(file);
        return nullptr;
    }
    SDL_RWops* stream = OpenSoundStream(file, CanonicalWaveHeader(sound), sound.dataOffset, sound.dataBytes);
    if (!stream) reason = "Bad WAV file (2 GB or more)";
    if (stream && format) *format = sound;
    return stream;
}

SDL_RWops* OpenCanonicalWave(const char* path, std::string& reason, WaveSound* format) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        reason = std::string("Couldn't open '") + path + "'";
        return nullptr;
    }
    return OpenCanonicalWave(file, reason, format);
}
