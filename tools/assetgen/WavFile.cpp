/*
 * Scales sounds to a chosen peak and writes them as mono 16-bit PCM WAV. The whole file is built
 * in memory, a 44-byte header and then the samples, and written in one call. Failures come back as
 * text rather than exceptions.
 */
#include "tools/assetgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "core/LittleEndian.h"

namespace assetgen {

namespace {

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void Normalise(Sound& sound, float peak) {
    float top = 0;
    for (float s : sound.samples) top = std::max(top, std::fabs(s));
    // A silent or empty sound has a peak of 0; returning here avoids dividing by zero.
    if (top <= 0) return;
    float k = peak / top;
    for (float& s : sound.samples) s *= k;
}

std::string WriteWav(const std::string& path, const Sound& sound) {
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts what follows its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header, hence 36, plus the samples.
    AppendLe32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    AppendLe32(out, 16);
    AppendLe16(out, 1);  // PCM
    AppendLe16(out, 1);  // mono
    AppendLe32(out, static_cast<uint32_t>(sound.rate));
    AppendLe32(out, static_cast<uint32_t>(sound.rate) * 2);  // bytes per second
    AppendLe16(out, 2);                                      // block align
    AppendLe16(out, 16);                                     // bits per sample
    PutTag(out, "data");
    AppendLe32(out, dataBytes);
    for (float s : sound.samples) {
        // Clamping, then scaling by 32767, maps -1 and 1 symmetrically. Example: -0.5 rounds away
        // from zero to -16384 and is stored as 0xC000.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        AppendLe16(out, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing";
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes, so checking the stream afterwards also catches a write that failed on
    // flush.
    file.close();
    if (!file) return "write error on " + path;
    return {};
}

}  // namespace assetgen
