#include "input_sound/Mp3InfoFrame.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMp3HeaderBytes = 4;
// The Xing or Info tag: its name and its flags, then the fields the flags
// name.
constexpr size_t kInfoTagBytes = 8;
constexpr uint32_t kHasFrames = 1, kHasBytes = 2, kHasSeekTable = 4, kHasQuality = 8;
constexpr size_t kSeekTableBytes = 100;
// The LAME tag, and where in it its fields lie.
constexpr size_t kLameTagBytes = 36;
constexpr size_t kLameDelayAndPadding = 21;
constexpr size_t kLameCrc = 34;
// ffmpeg's LAME tag CRC covers this many bytes from the frame header on.
constexpr size_t kFfmpegCrcBytes = 190;

uint32_t LoadBe32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// CRC-16 with the polynomial 0x8005 taken bit-reversed (0xA001), lowest bit
// first, from 0: the LAME tag's own.
uint16_t LameCrc(const unsigned char* bytes, size_t count) {
    uint32_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return static_cast<uint16_t>(crc);
}

// The CRC ffmpeg writes in the LAME tag: over the frame's first
// kFfmpegCrcBytes bytes, with the CRC's own two bytes (at crcAt) taken as 0
// and a zero byte for each that a shorter frame (bytes of it) lacks.
uint16_t FfmpegCrc(const unsigned char* frame, size_t bytes, size_t crcAt) {
    unsigned char covered[kFfmpegCrcBytes] = {};
    std::memcpy(covered, frame, std::min(bytes, kFfmpegCrcBytes));
    for (size_t i = crcAt; i < crcAt + 2 && i < kFfmpegCrcBytes; ++i) covered[i] = 0;
    return LameCrc(covered, kFfmpegCrcBytes);
}

}  // namespace

bool ReadMp3InfoFrame(const unsigned char* frame, size_t bytes, size_t sideInfoBytes, Mp3InfoFrame& info) {
    info = Mp3InfoFrame{};
    size_t at = kMp3HeaderBytes + sideInfoBytes;
    if (bytes < at + kInfoTagBytes || (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0))
        return false;
    const uint32_t flags = LoadBe32(frame + at + 4);
    at += kInfoTagBytes;
    if (flags & kHasFrames) {
        if (bytes < at + 4) return true;
        info.counted = true;
        info.frames = LoadBe32(frame + at);
        at += 4;
    }
    at += (flags & kHasBytes ? 4 : 0) + (flags & kHasSeekTable ? kSeekTableBytes : 0) + (flags & kHasQuality ? 4 : 0);
    if (bytes < at + kLameTagBytes) return true;
    const unsigned char* lame = frame + at;
    const uint16_t crc = static_cast<uint16_t>(lame[kLameCrc] << 8 | lame[kLameCrc + 1]);
    if (LameCrc(frame, at + kLameCrc) != crc && FfmpegCrc(frame, bytes, at + kLameCrc) != crc) return true;
    const unsigned char* fields = lame + kLameDelayAndPadding;
    info.lameTag = true;
    info.delay = uint32_t{fields[0]} << 4 | fields[1] >> 4;
    info.padding = uint32_t{fields[1] & 0x0Fu} << 8 | fields[2];
    return true;
}
