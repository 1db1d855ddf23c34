#include "input_sound/Mp3Reader.h"

#include <sys/types.h>

#include <cstring>

#include "input_sound/SoundStream.h"

namespace {

constexpr size_t kFrameHeaderBytes = 4;
constexpr size_t kId3v2HeaderBytes = 10;
constexpr uint64_t kId3v1Bytes = 128;

// Layer III bitrates in kbit/s by bitrate index (0: free format, 15: bad).
constexpr uint32_t kMpeg1Bitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr uint32_t kMpeg2Bitrates[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
// Sample rates in Hz by rate index (3 is reserved).
constexpr uint32_t kMpeg1Rates[4] = {44100, 48000, 32000, 0};
constexpr uint32_t kMpeg2Rates[4] = {22050, 24000, 16000, 0};

struct FrameHeader {
    uint32_t rate = 0;
    int channels = 0;
    uint32_t bytes = 0;  // of the whole frame, header included
};

// Decodes a frame header the mixer may see; false for anything else.
bool DecodeFrameHeader(const unsigned char* h, FrameHeader& frame) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    const int version = h[1] >> 3 & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5, 1: reserved
    const int layer = h[1] >> 1 & 3;    // 1: layer III
    if ((version != 3 && version != 2) || layer != 1) return false;
    const bool mpeg1 = version == 3;
    const uint32_t kbits = (mpeg1 ? kMpeg1Bitrates : kMpeg2Bitrates)[h[2] >> 4];
    frame.rate = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[h[2] >> 2 & 3];
    const uint32_t padding = h[2] >> 1 & 1;
    const int emphasis = h[3] & 3;
    if (kbits == 0 || frame.rate == 0 || emphasis == 2) return false;
    frame.channels = (h[3] >> 6) == 3 ? 1 : 2;
    frame.bytes = (mpeg1 ? 144000 : 72000) * kbits / frame.rate + padding;
    return true;
}

bool RefuseMp3(std::string& reason, const std::string& what) {
    reason = "Bad MP3 file (" + what + ")";
    return false;
}

// The bytes of the ID3v2 tag at the start of the file, 0 when there is none;
// false when the tag's size is damaged or reaches past the end.
bool SkipId3v2(const unsigned char* head, size_t headBytes, uint64_t fileSize, uint64_t& tagBytes) {
    tagBytes = 0;
    if (headBytes < 3 || std::memcmp(head, "ID3", 3) != 0) return true;
    if (headBytes < kId3v2HeaderBytes) return false;
    uint64_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (head[i] & 0x80) return false;
        body = body << 7 | head[i];
    }
    const bool footer = (head[5] & 0x10) != 0;
    tagBytes = kId3v2HeaderBytes + body + (footer ? kId3v2HeaderBytes : 0);
    return tagBytes <= fileSize;
}

}  // namespace

bool IsMp3Header(const unsigned char* head, size_t size) {
    if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return true;
    return size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

bool ReadMp3(FILE* file, Mp3Frames& frames, std::string& reason) {
    if (fseeko(file, 0, SEEK_END) != 0) return RefuseMp3(reason, "cannot be read");
    const off_t end = ftello(file);
    if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) return RefuseMp3(reason, "cannot be read");
    uint64_t size = static_cast<uint64_t>(end);
    unsigned char head[kId3v2HeaderBytes] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    uint64_t at = 0;
    if (!SkipId3v2(head, got, size, at)) return RefuseMp3(reason, "damaged ID3 tag");

    // An ID3v1 tag ends the frames.
    if (size >= at + kId3v1Bytes) {
        unsigned char tag[3];
        if (fseeko(file, static_cast<off_t>(size - kId3v1Bytes), SEEK_SET) == 0 &&
            std::fread(tag, 1, sizeof tag, file) == sizeof tag && std::memcmp(tag, "TAG", 3) == 0)
            size -= kId3v1Bytes;
    }

    frames = Mp3Frames{};
    frames.offset = at;
    FrameHeader first;
    while (at < size) {
        unsigned char h[kFrameHeaderBytes];
        FrameHeader frame;
        if (size - at < kFrameHeaderBytes || fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0 ||
            std::fread(h, 1, sizeof h, file) != sizeof h || !DecodeFrameHeader(h, frame))
            return RefuseMp3(reason, "no MPEG-1 or MPEG-2 layer III frame at byte " + std::to_string(at));
        if (frames.count == 0) {
            first = frame;
        } else if (frame.rate != first.rate || frame.channels != first.channels) {
            return RefuseMp3(reason, "the format changes at byte " + std::to_string(at));
        }
        if (frame.bytes > size - at) return RefuseMp3(reason, "frame past the end of the file at byte " + std::to_string(at));
        at += frame.bytes;
        ++frames.count;
    }
    if (frames.count == 0) return RefuseMp3(reason, "no frames");
    frames.length = at - frames.offset;
    frames.rate = first.rate;
    frames.channels = first.channels;
    return true;
}

SDL_RWops* OpenCheckedMp3(FILE* file, std::string& reason) {
    Mp3Frames frames;
    if (!ReadMp3(file, frames, reason)) {
        std::fclose(file);
        return nullptr;
    }
    SDL_RWops* stream = OpenSoundStream(file, std::string(), frames.offset, frames.length);
    if (!stream) reason = "Bad MP3 file (2 GB or more)";
    return stream;
}

SDL_RWops* OpenCheckedMp3(const char* path, std::string& reason) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        reason = std::string("Couldn't open '") + path + "'";
        return nullptr;
    }
    return OpenCheckedMp3(file, reason);
}
