#include "input_sound/WaveReader.h"

#include <sys/types.h>

#include <cstring>

#include "core/LittleEndian.h"
#include "input_sound/SoundFileLimits.h"

namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kPcmFormatBytes = 16;
// The extensible format: the PCM fields, the size of the extension (2
// bytes), valid bits (2), channel mask (4), then the sub-format's GUID (16).
constexpr uint32_t kExtensibleFormatBytes = 40;
constexpr size_t kSubFormatAt = 24;
// The GUID of an extensible sub-format: its format code (2 bytes), then these.
constexpr unsigned char kSubFormatGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Samples in IEEE floating point: refused, but named, as sound editors
// write them.
constexpr uint16_t kFloatFormat = 3;

bool RefuseWave(std::string& reason, const std::string& what) {
    reason = "Bad WAV file (" + what + ")";
    return false;
}

// The format code of a format chunk's fields (length bytes of them, at most
// kExtensibleFormatBytes read): an extensible format's sub-format, or the
// plain code. False when an extensible chunk is too short to say.
bool FormatCode(const unsigned char* fields, uint32_t length, uint16_t& code, std::string& reason) {
    code = LoadLe16(fields);
    if (code != kWaveExtensibleFormat) return true;
    if (length < kExtensibleFormatBytes)
        return RefuseWave(reason, "extensible format chunk of " + std::to_string(length) + " bytes");
    if (std::memcmp(fields + kSubFormatAt + 2, kSubFormatGuidTail, sizeof kSubFormatGuidTail) != 0)
        return RefuseWave(reason, "extensible format of an unknown kind, not PCM");
    code = LoadLe16(fields + kSubFormatAt);
    return true;
}

// Checks the fields of a "fmt " chunk (length bytes, of which at most
// kExtensibleFormatBytes were read) and keeps the format.
bool ReadFormat(const unsigned char* fields, uint32_t length, WaveSound& sound, std::string& reason) {
    uint16_t format = 0;
    if (!FormatCode(fields, length, format, reason)) return false;
    sound.channels = LoadLe16(fields + 2);
    sound.rate = LoadLe32(fields + 4);
    sound.bits = LoadLe16(fields + 14);
    if (format == kFloatFormat) return RefuseWave(reason, "floating-point samples, not 8- or 16-bit PCM");
    if (format != kWavePcmFormat) return RefuseWave(reason, "samples in format " + std::to_string(format) + ", not 8- or 16-bit PCM");
    if (sound.channels < kWaveMinChannels || sound.channels > kWaveMaxChannels)
        return RefuseWave(reason, std::to_string(sound.channels) + " channels, not 1 or 2");
    if (sound.rate < kWaveMinRate || sound.rate > kWaveMaxRate)
        return RefuseWave(reason, "rate of " + std::to_string(sound.rate) + " Hz, not " + std::to_string(kWaveMinRate) + " to " +
                                      std::to_string(kWaveMaxRate) + " Hz");
    if (sound.bits != kWaveSmallSampleBits && sound.bits != kWaveLargeSampleBits)
        return RefuseWave(reason, std::to_string(sound.bits) + " bits per sample, not 8 or 16");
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
        const uint32_t length = LoadLe32(chunk + 4);
        const bool inFile = length <= size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (length < kPcmFormatBytes)
                return RefuseWave(reason, "format chunk of " + std::to_string(length) + " bytes");
            if (!inFile) return RefuseWave(reason, "format chunk past the end of the file");
            unsigned char fields[kExtensibleFormatBytes] = {};
            const size_t wanted = length < sizeof fields ? length : sizeof fields;
            if (std::fread(fields, 1, wanted, file) != wanted) return RefuseWave(reason, "cannot be read");
            if (!ReadFormat(fields, length, sound, reason)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            // Data that runs past the end (a recording cut short) gives what
            // is there.
            dataOffset = body;
            dataBytes = inFile ? length : size - body;
            haveData = true;
        }
        at = body + length + (length & 1);
    }
    if (!haveFormat) return RefuseWave(reason, "no format chunk");
    if (!haveData) return RefuseWave(reason, "no data chunk");

    const uint32_t frameBytes = sound.channels * (sound.bits / 8u);
    dataBytes -= dataBytes % frameBytes;
    if (dataBytes == 0) return RefuseWave(reason, "no samples");
    sound.dataOffset = dataOffset;
    sound.dataBytes = static_cast<uint32_t>(dataBytes);
    return true;
}
