#include "input_sound/Mp3Reader.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

#include "core/LittleEndian.h"
#include "input_sound/Mp3InfoFrame.h"
#include "input_sound/SoundFileLimits.h"

namespace {

constexpr size_t kFrameHeaderBytes = 4;
constexpr size_t kId3v2HeaderBytes = 10;
constexpr uint64_t kId3v1Bytes = 128;
// An APEv2 tag ends in a 32-byte footer: "APETAGEX", version, the size of
// the tag without its header, item count, flags, 8 reserved bytes.
constexpr uint64_t kApeFooterBytes = 32;
constexpr uint32_t kApeHasHeader = 1u << 31;

enum MpegVersion { kMpeg25 = 0, kMpegReserved = 1, kMpeg2 = 2, kMpeg1 = 3 };
enum MpegLayer { kLayerReserved = 0, kLayer3 = 1, kLayer2 = 2, kLayer1 = 3 };

// Bitrates in kbit/s by bitrate index (0: free format, 15: bad), for
// MPEG-1 layers I, II, III and for the lower-rate MPEG-2 and 2.5 layers I and
// II/III.
constexpr uint32_t kMpeg1Bitrates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
constexpr uint32_t kLowRateBitrates[2][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
// Sample rates in Hz by version and rate index (3 is reserved).
constexpr uint32_t kRates[4][4] = {{11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

struct FrameHeader {
    int layer = 0;        // 1, 2 or 3
    uint32_t rate = 0;    // Hz
    int channels = 0;
    uint32_t bytes = 0;   // of the whole frame, header included
    uint32_t samples = 0; // per channel
    uint32_t sideInfoBytes = 0;  // after the header, in layer III
};

enum class HeaderKind { kFrame, kFreeFormat, kNoFrame };

// Decodes a frame header; kFrame with frame filled in for a frame the
// decoder may see.
HeaderKind DecodeFrameHeader(const unsigned char* h, FrameHeader& frame) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return HeaderKind::kNoFrame;
    const int version = h[1] >> 3 & 3;
    const int layerBits = h[1] >> 1 & 3;
    const int bitrateIndex = h[2] >> 4;
    frame.rate = kRates[version][h[2] >> 2 & 3];
    if (version == kMpegReserved || layerBits == kLayerReserved || bitrateIndex == 15 || frame.rate == 0 ||
        (h[3] & 3) == 2)
        return HeaderKind::kNoFrame;
    if (bitrateIndex == 0) return HeaderKind::kFreeFormat;
    const bool mpeg1 = version == kMpeg1;
    frame.layer = 4 - layerBits;
    const uint32_t kbits = mpeg1 ? kMpeg1Bitrates[frame.layer - 1][bitrateIndex]
                                 : kLowRateBitrates[frame.layer == 1 ? 0 : 1][bitrateIndex];
    const uint32_t padding = h[2] >> 1 & 1;
    frame.channels = (h[3] >> 6) == 3 ? 1 : 2;
    if (frame.layer == 1) {
        frame.bytes = (12000 * kbits / frame.rate + padding) * 4;
        frame.samples = 384;
    } else if (frame.layer == 2 || mpeg1) {
        frame.bytes = 144000 * kbits / frame.rate + padding;
        frame.samples = 1152;
    } else {
        frame.bytes = 72000 * kbits / frame.rate + padding;
        frame.samples = 576;
    }
    if (frame.layer == 3) frame.sideInfoBytes = mpeg1 ? (frame.channels == 1 ? 17 : 32) : (frame.channels == 1 ? 9 : 17);
    return HeaderKind::kFrame;
}

bool RefuseMp3(std::string& reason, const std::string& what) {
    reason = "Bad MP3 file (" + what + ")";
    return false;
}

// Reads count bytes at offset; false when they cannot be read.
bool ReadAt(FILE* file, uint64_t offset, unsigned char* out, size_t count) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, count, file) == count;
}

// The bytes of the ID3v2 tag that head (headBytes of the file, left bytes
// from there to its end) starts, 0 when it starts none; false when the tag's
// size is damaged or reaches past the end.
bool Id3v2Bytes(const unsigned char* head, size_t headBytes, uint64_t left, uint64_t& tagBytes) {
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
    return tagBytes <= left;
}

// Passes at, the start of a file of size bytes, over the ID3v2 tags and zero
// bytes there, up to the first byte that is neither; false with reason set
// when a tag is damaged or more than kMp3MaxLeadingBytes would be read.
// (IsMp3File, which tells an MP3 file, passes over the zero bytes at the
// file's start to the same limit before it looks at the first other byte.)
bool SkipLeading(FILE* file, uint64_t size, uint64_t& at, std::string& reason) {
    uint64_t read = 0;
    while (at < size) {
        unsigned char block[512];
        const size_t got = static_cast<size_t>(std::min<uint64_t>(sizeof block, size - at));
        if (!ReadAt(file, at, block, got)) return RefuseMp3(reason, "cannot be read");
        size_t zeros = 0;
        while (zeros < got && block[zeros] == 0) ++zeros;
        uint64_t passed = zeros;
        if (zeros > 0) {
            read += zeros;
        } else {
            if (!Id3v2Bytes(block, got, size - at, passed))
                return RefuseMp3(reason, "damaged ID3 tag at byte " + std::to_string(at));
            if (passed == 0) return true;
            read += kId3v2HeaderBytes;
        }
        if (read > kMp3MaxLeadingBytes)
            return RefuseMp3(reason, "no MPEG audio frame within " + std::to_string(kMp3MaxLeadingBytes >> 10) +
                                         " KB of zero bytes and ID3 tag headers at its start");
        at += passed;
    }
    return true;
}

// Takes the tags at the end of the frames (an ID3v1 tag last, an APEv2 tag
// before it) off end, which the frames begin at or before. An APEv2 tag
// whose size is damaged or reaches before the frames stays: like any bytes
// that are no frame, it ends the run of frames.
void SkipEndTags(FILE* file, uint64_t begin, uint64_t& end) {
    unsigned char tag[kApeFooterBytes];
    if (end - begin >= kId3v1Bytes && ReadAt(file, end - kId3v1Bytes, tag, 3) && std::memcmp(tag, "TAG", 3) == 0)
        end -= kId3v1Bytes;
    if (end - begin < kApeFooterBytes || !ReadAt(file, end - kApeFooterBytes, tag, sizeof tag) ||
        std::memcmp(tag, "APETAGEX", 8) != 0)
        return;
    const uint64_t size = LoadLe32(tag + 12);
    const uint64_t whole = size + ((LoadLe32(tag + 20) & kApeHasHeader) ? kApeFooterBytes : 0);
    if (size >= kApeFooterBytes && whole <= end - begin) end -= whole;
}

// True when head (size bytes) starts an ID3v2 tag or an MPEG audio frame
// header.
bool IsMp3Header(const unsigned char* head, size_t size) {
    if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return true;
    return size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

// True when the layer III frame at offset in the file is the encoder's info
// frame, info filled in.
bool IsInfoFrame(FILE* file, uint64_t offset, const FrameHeader& frame, Mp3InfoFrame& info) {
    unsigned char bytes[kMp3InfoFrameBytes];
    const size_t count = std::min<size_t>(frame.bytes, sizeof bytes);
    return frame.layer == 3 && ReadAt(file, offset, bytes, count) &&
           ReadMp3InfoFrame(bytes, count, frame.sideInfoBytes, info);
}

// Leaves out of the frames' samples the encoder's delay and padding that
// info's LAME tag records, where they fit: the encoder's first sample comes
// out of the decoder kMp3DecoderDelay samples after the delay, and its last
// kMp3DecoderDelay after the padding's start (so a padding shorter than
// that puts the last samples past the frames: the sound then ends with the
// frames). The padding lies at the end of the last frame the info frame
// counts, which is left out only where that is the file's last frame.
void LeaveOutEncoderSilence(const Mp3InfoFrame& info, Mp3Frames& frames) {
    if (!info.lameTag) return;
    const uint64_t start = uint64_t{info.delay} + kMp3DecoderDelay;
    uint64_t end = frames.samples;
    if (info.counted && info.frames == frames.count && info.padding > kMp3DecoderDelay)
        end -= std::min<uint64_t>(end, info.padding - kMp3DecoderDelay);
    if (start >= end) return;  // nothing left: the tag is not this file's
    frames.skip = start;
    frames.played = end - start;
}

}  // namespace

bool IsMp3File(FILE* file) {
    if (fseeko(file, 0, SEEK_SET) != 0) return false;
    int c = 0;
    for (uint64_t zeros = 0; (c = std::getc(file)) == 0;) {
        if (++zeros > kMp3MaxLeadingBytes) return true;  // for ReadMp3 to refuse with the limit as the reason
    }
    if (c == EOF) return false;
    unsigned char head[3] = {static_cast<unsigned char>(c)};
    return IsMp3Header(head, 1 + std::fread(head + 1, 1, sizeof head - 1, file));
}

bool StartsWithMp3Frame(FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    const off_t size = ftello(file);
    if (size < 0) return false;
    uint64_t at = 0;
    std::string reason;
    unsigned char h[kFrameHeaderBytes];
    FrameHeader frame;
    return SkipLeading(file, static_cast<uint64_t>(size), at, reason) && ReadAt(file, at, h, sizeof h) &&
           DecodeFrameHeader(h, frame) != HeaderKind::kNoFrame;
}

bool ReadMp3(FILE* file, Mp3Frames& frames, std::string& reason) {
    if (fseeko(file, 0, SEEK_END) != 0) return RefuseMp3(reason, "cannot be read");
    const off_t size = ftello(file);
    if (size < 0) return RefuseMp3(reason, "cannot be read");
    uint64_t at = 0;
    if (!SkipLeading(file, static_cast<uint64_t>(size), at, reason)) return false;
    uint64_t end = static_cast<uint64_t>(size);
    SkipEndTags(file, at, end);

    frames = Mp3Frames{};
    frames.offset = at;
    FrameHeader first;
    Mp3InfoFrame info;
    bool infoFrame = false;
    for (;;) {
        unsigned char h[kFrameHeaderBytes];
        FrameHeader frame;
        const HeaderKind kind = end - at < kFrameHeaderBytes || !ReadAt(file, at, h, sizeof h)
                                    ? HeaderKind::kNoFrame
                                    : DecodeFrameHeader(h, frame);
        const bool whole = kind == HeaderKind::kFrame && frame.bytes <= end - at;
        if (frames.count == 0) {
            if (at == end) {
                return RefuseMp3(reason, infoFrame ? "no frames after the info frame at byte " +
                                                         std::to_string(frames.offset - first.bytes)
                                                   : "no frames");
            }
            if (kind == HeaderKind::kFreeFormat)
                return RefuseMp3(reason, "free-format bitrate at byte " + std::to_string(at) + ", not a listed one");
            if (kind == HeaderKind::kNoFrame) return RefuseMp3(reason, "no MPEG audio frame at byte " + std::to_string(at));
            if (!whole) return RefuseMp3(reason, "frame past the end of the file at byte " + std::to_string(at));
        } else if (!whole) {
            break;  // the end of the frames, or bytes that end them
        }
        if (frames.count == 0 && !infoFrame) {
            first = frame;
            if (IsInfoFrame(file, at, frame, info)) {
                // The frames the decoder gets start after it.
                infoFrame = true;
                at += frame.bytes;
                frames.offset = at;
                continue;
            }
        } else if (frame.rate != first.rate || frame.channels != first.channels || frame.layer != first.layer) {
            return RefuseMp3(reason, "the rate, channel count or layer changes at byte " + std::to_string(at));
        }
        at += frame.bytes;
        ++frames.count;
    }
    frames.length = at - frames.offset;
    frames.rate = first.rate;
    frames.channels = first.channels;
    frames.samples = frames.count * first.samples;
    frames.played = frames.samples;
    LeaveOutEncoderSilence(info, frames);
    return true;
}
