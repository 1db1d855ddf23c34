#include "gfx2d/BmpReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
constexpr int kPaletteEntries = 256;
// Compression codes of the info header that leave the rows uncompressed:
// none, and colour masks (the usual masks give the B, G, R layout read here).
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kColourMasks = 3;
// Pixel rows are read in blocks of about this many bytes (at least a row).
constexpr int64_t kReadChunkBytes = 64 * 1024;

// A little-endian reader over a stream that keeps count of what it took.
class BmpInput {
public:
    BmpInput(FILE* stream, int64_t length) : stream_(stream), length_(length) {}

    bool Bytes(void* out, int64_t count) {
        if (count < 0 || count > Remaining()) return false;
        if (count > 0 && std::fread(out, 1, static_cast<size_t>(count), stream_) != static_cast<size_t>(count)) {
            return false;
        }
        position_ += count;
        return true;
    }
    bool Skip(int64_t count) {
        if (count < 0 || count > Remaining()) return false;
        if (count > 0 && std::fseek(stream_, static_cast<long>(count), SEEK_CUR) != 0) return false;
        position_ += count;
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    int64_t Remaining() const { return length_ - position_; }

private:
    FILE* stream_;
    int64_t length_;
    int64_t position_ = 0;
};

struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top-down
    uint16_t bitCount = 0;
    uint32_t compression = kUncompressed;
};

bool ReadHeaders(BmpInput& in, BmpHeader& h) {
    uint8_t b, m;
    if (!in.U8(b) || b != 'B' || !in.U8(m) || m != 'M') return false;
    uint32_t fileSize;
    uint16_t reserved1, reserved2;
    if (!in.U32(fileSize) || !in.U16(reserved1) || !in.U16(reserved2) || !in.U32(h.dataOffset)) return false;
    if (!in.U32(h.headerSize)) return false;
    uint16_t planes;
    if (h.headerSize == kCoreHeaderSize) {
        uint16_t width, height;
        if (!in.U16(width) || !in.U16(height) || !in.U16(planes) || !in.U16(h.bitCount)) return false;
        h.width = width;
        h.height = height;
        return true;
    }
    if (h.headerSize == kInfoHeaderSize) {
        uint32_t imageSize, coloursUsed, coloursImportant;
        int32_t xResolution, yResolution;
        return in.I32(h.width) && in.I32(h.height) && in.U16(planes) && in.U16(h.bitCount) &&
               in.U32(h.compression) && in.U32(imageSize) && in.I32(xResolution) && in.I32(yResolution) &&
               in.U32(coloursUsed) && in.U32(coloursImportant);
    }
    return false;
}

bool SupportedBitCount(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Reads the colour table into palette (256 entries of B, G, R, 0, zeroed
// beyond what the file holds) and returns how many entries the file gave,
// or -1 on failure. A core header's table has 2^bits entries of 3 bytes
// and is present when the data offset lies past the headers; an info
// header's is the bytes between the headers and the data offset, in
// entries of 4 bytes. Bytes past 256 entries are skipped.
int ReadPalette(BmpInput& in, const BmpHeader& h, uint8_t (&palette)[kPaletteEntries * 4]) {
    std::memset(palette, 0, sizeof palette);
    const int64_t headersEnd = kFileHeaderSize + h.headerSize;
    if (h.dataOffset <= headersEnd) return 0;
    const int64_t tableBytes = int64_t{h.dataOffset} - headersEnd;
    if (h.headerSize == kCoreHeaderSize) {
        if (h.bitCount > 8) return in.Skip(tableBytes) ? 0 : -1;
        const int entries = 1 << h.bitCount;
        for (int i = 0; i < entries; ++i) {
            if (!in.Bytes(&palette[i * 4], 3)) return -1;
        }
        return entries;
    }
    const int64_t entries = tableBytes / 4;
    const int64_t kept = entries < kPaletteEntries ? entries : kPaletteEntries;
    if (!in.Bytes(palette, kept * 4) || !in.Skip(tableBytes - kept * 4)) return -1;
    return static_cast<int>(kept);
}

// The B, G, R bytes of pixel x of a row: in the row itself at 24 and 32
// bits a pixel, else in the palette entry that the pixel's index names.
template <int kBits>
const uint8_t* PixelBgr(const uint8_t* row, int32_t x, const uint8_t* palette) {
    if constexpr (kBits >= 24) return row + int64_t{x} * (kBits / 8);
    unsigned index;
    if constexpr (kBits == 1) index = row[x / 8] >> (7 - x % 8) & 1;
    else if constexpr (kBits == 4) index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
    else index = row[x];
    return palette + index * 4;
}

// Writes every byte of the row's pixels; pixels matching the key (unless
// kNoKeyColour) become 0, 0, 0, 0.
template <int kBits>
void DecodeRowOf(const uint8_t* row, int32_t width, const uint8_t* palette, int32_t key, uint8_t* out) {
    if (key == kNoKeyColour) {
        for (int32_t x = 0; x < width; ++x, out += 4) {
            const uint8_t* bgr = PixelBgr<kBits>(row, x, palette);
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
            out[3] = 255;
        }
        return;
    }
    for (int32_t x = 0; x < width; ++x, out += 4) {
        const uint8_t* bgr = PixelBgr<kBits>(row, x, palette);
        const bool keyed = MatchesKeyColour(bgr[2], bgr[1], bgr[0], key);
        out[0] = keyed ? 0 : bgr[2];
        out[1] = keyed ? 0 : bgr[1];
        out[2] = keyed ? 0 : bgr[0];
        out[3] = keyed ? 0 : 255;
    }
}

// Bit counts are checked before: 1, 4, 8, 24 or 32.
void DecodeRow(const uint8_t* row, int32_t width, int bits, const uint8_t* palette, int32_t key, uint8_t* out) {
    switch (bits) {
        case 1: return DecodeRowOf<1>(row, width, palette, key, out);
        case 4: return DecodeRowOf<4>(row, width, palette, key, out);
        case 8: return DecodeRowOf<8>(row, width, palette, key, out);
        case 24: return DecodeRowOf<24>(row, width, palette, key, out);
        default: return DecodeRowOf<32>(row, width, palette, key, out);
    }
}

int64_t StreamLength(FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(stream);
    if (length < 0 || std::fseek(stream, 0, SEEK_SET) != 0) return -1;
    return length;
}

}  // namespace

bool ReadBmpFile(FILE* stream, int32_t key, RgbaImage& picture) {
    const int64_t length = StreamLength(stream);
    if (length < 0) return false;
    BmpInput in(stream, length);
    BmpHeader h;
    if (!ReadHeaders(in, h)) return false;
    // The header is checked before anything is sized from it.
    if (!SupportedBitCount(h.bitCount)) return false;
    // Run-length and other packed data would read as garbage rows.
    if (h.compression != kUncompressed && h.compression != kColourMasks) return false;
    if (h.width <= 0 || h.height == 0 || h.height == INT_MIN) return false;
    const bool topDown = h.height < 0;
    const int32_t height = topDown ? -h.height : h.height;
    if (!ImageSizeAllowed(h.width, height)) return false;

    uint8_t palette[kPaletteEntries * 4];
    const int paletteEntries = ReadPalette(in, h, palette);
    if (paletteEntries < 0) return false;
    if (h.bitCount <= 8 && paletteEntries == 0) return false;  // indexed without colours

    const int64_t stride = (int64_t{h.bitCount} * h.width + 31) / 32 * 4;
    if (stride * height > in.Remaining()) return false;
    // The rows are read a few at a time into a small buffer and decoded
    // straight into the new picture, which replaces the one in hand only
    // once complete.
    const int32_t chunkRows = static_cast<int32_t>(std::clamp<int64_t>(kReadChunkBytes / stride, 1, height));
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[static_cast<size_t>(stride * chunkRows)]);
    RgbaImage decoded;
    if (!chunk || !decoded.ResizeForWriting(h.width, height)) return false;
    for (int32_t first = 0; first < height; first += chunkRows) {
        const int32_t rows = std::min(chunkRows, height - first);
        if (!in.Bytes(chunk.get(), stride * rows)) return false;
        for (int32_t i = 0; i < rows; ++i) {
            const int32_t fileRow = first + i;
            const int32_t r = topDown ? fileRow : height - 1 - fileRow;
            DecodeRow(chunk.get() + i * stride, h.width, h.bitCount, palette, key, decoded.Pixel(0, r));
        }
    }
    picture = std::move(decoded);
    return true;
}

int RgbaImage::LoadBmp(const char* path, int32_t key) {
    FILE* stream = OpenImageFileForReading(path);
    if (!stream) {
        Free();
        return 0;
    }
    const bool ok = ReadBmpFile(stream, key, *this);
    std::fclose(stream);
    if (!ok) Free();
    return ok ? 1 : 0;
}
