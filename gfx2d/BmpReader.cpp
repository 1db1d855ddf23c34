#include "gfx2d/BmpReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "gfx2d/Colour565.h"
#include "gfx2d/ImageFileAccess.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/Surface16.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
constexpr int kPaletteEntries = 256;
// Compression codes of the info header that leave the rows uncompressed:
// none, and colour masks (the usual masks give the B, G, R layout read here).
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kColourMasks = 3;
// Pixel rows are read in blocks of about this many bytes (at least a row):
// beside the picture being built, when it is an RgbaImage on the heap; on
// the reader's stack for a Surface16, whose pixels go to upper memory, so
// that a load takes no fresh heap pages and the buffer's place does not
// hang on the heap's (a row longer than this goes on the heap).
constexpr int64_t kPictureReadBlockBytes = 64 * 1024;
constexpr int64_t kImageReadBlockBytes = 32 * 1024;
// A Surface16's rows are converted this many pixels at a time into a
// buffer beside the read block and copied from there into the image
// whole: the conversion's loads and stores then meet at distances that
// the reader sets, not the heap or upper memory.
constexpr int32_t kConvertedPixels = 512;

// A little-endian reader over a stream that keeps count of what it took.
// The stream is positioned at the file's start; position_ is then the
// offset in the file.
class BmpInput {
public:
    BmpInput(FILE* stream, int64_t length) : stream_(stream), fd_(fileno(stream)), length_(length) {}

    bool Bytes(void* out, int64_t count) {
        if (count < 0 || count > Remaining()) return false;
        if (count > 0 &&
            (!SyncStream() || std::fread(out, 1, static_cast<size_t>(count), stream_) != static_cast<size_t>(count)))
            return false;
        position_ += count;
        return true;
    }
    // Bytes for a block of rows: straight from the file at the reader's
    // position, one system call, where the stream has a file (through the
    // stream, whose buffer is smaller than a block, a block takes two).
    bool Block(void* out, int64_t count) {
        if (fd_ < 0) return Bytes(out, count);
        if (count < 0 || count > Remaining() || !ReadDirect(static_cast<uint8_t*>(out), count)) return false;
        position_ += count;
        return true;
    }
    bool Skip(int64_t count) {
        if (count < 0 || count > Remaining()) return false;
        if (count > 0 && (!SyncStream() || std::fseek(stream_, static_cast<long>(count), SEEK_CUR) != 0)) return false;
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
    // False when the stream's length could not be found (length -1).
    bool Opened() const { return length_ >= 0; }

private:
    // count bytes at position_ from the file itself; false when it ends
    // sooner (it shrank after its length was taken) or a read fails. The
    // stream is left behind position_ until SyncStream.
    bool ReadDirect(uint8_t* out, int64_t count) {
        for (int64_t done = 0; done < count;) {
            const ssize_t n = pread(fd_, out + done, static_cast<size_t>(count - done), position_ + done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
        streamBehind_ = true;
        return true;
    }
    // Puts the stream at position_ after direct reads.
    bool SyncStream() {
        if (!streamBehind_) return true;
        streamBehind_ = false;
        return std::fseek(stream_, static_cast<long>(position_), SEEK_SET) == 0;
    }

    FILE* stream_;
    int fd_;  // the stream's file, -1 for a stream without one
    int64_t length_;
    int64_t position_ = 0;
    bool streamBehind_ = false;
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

// The palette index of pixel x of a row of 1, 4 or 8 bits a pixel.
template <int kBits>
unsigned PixelIndex(const uint8_t* row, int32_t x) {
    if constexpr (kBits == 1) return row[x / 8] >> (7 - x % 8) & 1;
    else if constexpr (kBits == 4) return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
    else return row[x];
}

// The B, G, R bytes of pixel x of a row: in the row itself at 24 and 32
// bits a pixel, else in the palette entry that the pixel's index names.
template <int kBits>
const uint8_t* PixelBgr(const uint8_t* row, int32_t x, const uint8_t* palette) {
    if constexpr (kBits >= 24) return row + int64_t{x} * (kBits / 8);
    else return palette + PixelIndex<kBits>(row, x) * 4;
}

// Writes every byte of the row's pixels as R, G, B, A; pixels matching the
// key (unless kNoKeyColour) become 0, 0, 0, 0.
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

// The colour table in the screen's format: every entry as the pixel it
// becomes (the image's key for an entry matching the key colour).
struct ScreenPalette {
    uint16_t pixel[kPaletteEntries];
    uint8_t keyed[kPaletteEntries];
};

void ConvertPalette(const uint8_t* palette, int32_t key, uint16_t imageKey, ScreenPalette& out) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        const uint8_t* bgr = palette + i * 4;
        const bool keyed = MatchesKeyColour(bgr[2], bgr[1], bgr[0], key);
        out.pixel[i] = keyed ? imageKey : Rgb565(bgr[2], bgr[1], bgr[0]);
        out.keyed[i] = keyed ? 1 : 0;
    }
}

uint32_t Little32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// One pixel of 0xRRGGBB (the file's B, G, R bytes; bits above them are
// ignored) in the screen's format: the image's key when it matches the key
// colour (given here as 0xRRGGBB too), which sets flag.
uint16_t ScreenPixel(uint32_t rgb, uint32_t fileKey, uint16_t imageKey, uint8_t& flag) {
    const bool keyed = (rgb & 0xFFFFFF) == fileKey;
    flag |= keyed ? 1 : 0;
    return keyed ? imageKey : Rgb888To565(rgb);
}

// Two pixels of 0xRRGGBB, in the low 24 bits of each half of lanes (bits
// above them are ignored), in the screen's format in bits 0-15 and 32-47.
uint64_t TwoScreenPixels(uint64_t lanes) {
    return (lanes >> 8 & 0x0000F8000000F800u) | (lanes >> 5 & 0x000007E0000007E0u) |
           (lanes >> 3 & 0x0000001F0000001Fu);
}

// Eight bytes as they lie in memory, as one little-endian word.
static_assert(std::endian::native == std::endian::little);
inline uint64_t Little64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// count pixels of 24 or 32 bits a pixel from row into out, without a key:
// four at a time, two to a 64-bit word (pixel 1 moved up to bit 32, and
// pixels 2 and 3 likewise), stored as one word with pixel 0 lowest (as it
// lies in memory on the little-endian machines the runtime runs on).
template <int kBits>
void ConvertUnkeyedPixels(const uint8_t* row, int32_t count, uint16_t* out) {
    constexpr uint64_t kLow = 0xFFFFFFFFu;
    int32_t x = 0;
    for (; x + 4 <= count; x += 4, row += 4 * (kBits / 8)) {
        uint64_t first, second;
        if constexpr (kBits == 24) {
            const uint64_t q = Little64(row), r = Little64(row + 4);  // bytes 0-7 and 4-11
            first = (q & kLow) | (q << 8 & ~kLow);
            second = (r >> 16 & kLow) | (r >> 8 & ~kLow);
        } else {
            first = Little64(row);
            second = Little64(row + 8);
        }
        const uint64_t a = TwoScreenPixels(first), b = TwoScreenPixels(second);
        const uint64_t four = ((a | a >> 16) & kLow) | (b | b >> 16) << 32;
        std::memcpy(out + x, &four, sizeof four);
    }
    for (; x < count; ++x, row += kBits / 8) {
        out[x] = Rgb888To565(uint32_t{row[0]} | uint32_t{row[1]} << 8 | uint32_t{row[2]} << 16);
    }
}

// The same with a key: the file's words taken whole (three for four
// pixels at 24 bits: the bytes are read once, not byte by byte).
template <int kBits>
uint8_t ConvertKeyedPixels(const uint8_t* row, int32_t count, uint32_t fileKey, uint16_t imageKey, uint16_t* out) {
    uint8_t flag = 0;
    int32_t x = 0;
    if constexpr (kBits == 24) {
        for (; x + 4 <= count; x += 4, row += 12) {
            const uint32_t a = Little32(row), b = Little32(row + 4), c = Little32(row + 8);
            out[x] = ScreenPixel(a, fileKey, imageKey, flag);
            out[x + 1] = ScreenPixel(a >> 24 | b << 8, fileKey, imageKey, flag);
            out[x + 2] = ScreenPixel(b >> 16 | c << 16, fileKey, imageKey, flag);
            out[x + 3] = ScreenPixel(c >> 8, fileKey, imageKey, flag);
        }
    }
    for (; x < count; ++x, row += kBits / 8) {
        const uint32_t rgb = uint32_t{row[0]} | uint32_t{row[1]} << 8 | uint32_t{row[2]} << 16;
        out[x] = ScreenPixel(rgb, fileKey, imageKey, flag);
    }
    return flag;
}

// Writes pixels first to first + count - 1 of the row in the screen's
// format to out, the image's key for pixels matching the key (unless
// kNoKeyColour); returns 1 when a pixel matched, else 0.
template <int kBits>
uint8_t ConvertPixelsOf(const uint8_t* row, int32_t first, int32_t count, const ScreenPalette& palette,
                        int32_t key, uint16_t imageKey, uint16_t* out) {
    if constexpr (kBits >= 24) {
        row += int64_t{first} * (kBits / 8);
        if (key == kNoKeyColour) {
            ConvertUnkeyedPixels<kBits>(row, count, out);
            return 0;
        }
        // 0xBBGGRR turned round to the file's byte order; a key beyond 24
        // bits matches no pixel, as MatchesKeyColour has it.
        const uint32_t k = static_cast<uint32_t>(key);
        const uint32_t fileKey = (k & 0xFF000000u) | (k & 0xFF) << 16 | (k & 0xFF00) | (k >> 16 & 0xFF);
        return ConvertKeyedPixels<kBits>(row, count, fileKey, imageKey, out);
    } else {
        uint8_t flag = 0;
        for (int32_t x = 0; x < count; ++x) {
            const unsigned index = PixelIndex<kBits>(row, first + x);
            out[x] = palette.pixel[index];
            flag |= palette.keyed[index];
        }
        return flag;
    }
}

uint8_t ConvertPixels(const uint8_t* row, int32_t first, int32_t count, int bits, const ScreenPalette& palette,
                      int32_t key, uint16_t imageKey, uint16_t* out) {
    switch (bits) {
        case 1: return ConvertPixelsOf<1>(row, first, count, palette, key, imageKey, out);
        case 4: return ConvertPixelsOf<4>(row, first, count, palette, key, imageKey, out);
        case 8: return ConvertPixelsOf<8>(row, first, count, palette, key, imageKey, out);
        case 24: return ConvertPixelsOf<24>(row, first, count, palette, key, imageKey, out);
        default: return ConvertPixelsOf<32>(row, first, count, palette, key, imageKey, out);
    }
}

// Writes every pixel of the row to the image's row out, kConvertedPixels
// at a time through converted; returns the row flag (1 when a pixel
// matched the key).
uint8_t ConvertRow(const uint8_t* row, int32_t width, int bits, const ScreenPalette& palette, int32_t key,
                   uint16_t imageKey, uint16_t (&converted)[kConvertedPixels], uint16_t* out) {
    uint8_t flag = 0;
    for (int32_t first = 0; first < width; first += kConvertedPixels) {
        const int32_t count = std::min(kConvertedPixels, width - first);
        flag |= ConvertPixels(row, first, count, bits, palette, key, imageKey, converted);
        std::memcpy(out + first, converted, static_cast<size_t>(count) * sizeof converted[0]);
    }
    return flag;
}

// The file's length in bytes, -1 when it cannot be found. A regular file's
// is asked of the system; other streams are wound to their end and back.
int64_t StreamLength(FILE* stream) {
    struct stat st;
    const int fd = fileno(stream);
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return st.st_size;
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    long length = std::ftell(stream);
    if (length < 0 || std::fseek(stream, 0, SEEK_SET) != 0) return -1;
    return length;
}

// A BMP file whose headers and colour table have been read and checked:
// what reading and decoding its rows takes.
struct BmpRows {
    int32_t width = 0;
    int32_t height = 0;  // rows, whichever way they are stored
    bool topDown = false;
    int bits = 0;        // 1, 4, 8, 24 or 32
    int64_t stride = 0;  // bytes a stored row
    uint8_t palette[kPaletteEntries * 4];
};

// Reads and checks the headers and the colour table; in is then at the
// first stored row, and the rows are known to lie within the file. False
// for a file that is not a readable BMP.
bool ReadLayout(BmpInput& in, BmpRows& layout) {
    BmpHeader h;
    if (!in.Opened() || !ReadHeaders(in, h)) return false;
    // The header is checked before anything is sized from it.
    if (!SupportedBitCount(h.bitCount)) return false;
    // Run-length and other packed data would read as garbage rows.
    if (h.compression != kUncompressed && h.compression != kColourMasks) return false;
    if (h.width <= 0 || h.height == 0 || h.height == INT_MIN) return false;
    layout.topDown = h.height < 0;
    layout.width = h.width;
    layout.height = layout.topDown ? -h.height : h.height;
    layout.bits = h.bitCount;
    if (!ImageSizeAllowed(layout.width, layout.height)) return false;

    const int paletteEntries = ReadPalette(in, h, layout.palette);
    if (paletteEntries < 0) return false;
    if (h.bitCount <= 8 && paletteEntries == 0) return false;  // indexed without colours

    layout.stride = (int64_t{h.bitCount} * h.width + 31) / 32 * 4;
    return layout.stride * layout.height <= in.Remaining();
}

// The rows are read a few at a time into a small buffer (about blockBytes,
// at least one row) and each is handed on as soon as it is in, so that a
// picture is built in one pass over the file's bytes.
class RowBlocks {
public:
    // The buffer on the heap.
    RowBlocks(const BmpRows& layout, int64_t blockBytes)
        : layout_(layout),
          blockRows_(RowsIn(layout, blockBytes)),
          owned_(new (std::nothrow) uint8_t[static_cast<size_t>(layout.stride * blockRows_)]),
          buffer_(owned_.get()) {}
    // The caller's buffer, or one row on the heap when a row is longer.
    RowBlocks(const BmpRows& layout, std::span<uint8_t> local)
        : layout_(layout),
          blockRows_(RowsIn(layout, static_cast<int64_t>(local.size()))),
          owned_(layout.stride > static_cast<int64_t>(local.size())
                     ? new (std::nothrow) uint8_t[static_cast<size_t>(layout.stride)]
                     : nullptr),
          buffer_(layout.stride > static_cast<int64_t>(local.size()) ? owned_.get() : local.data()) {}

    // False when no memory was left for the buffer.
    bool Ready() const { return buffer_ != nullptr; }

    // Reads every stored row and calls takeRow(row bytes, picture row),
    // picture rows counted top-down. False when the file breaks off.
    template <typename TakeRow>
    bool Read(BmpInput& in, TakeRow&& takeRow) {
        const int32_t height = layout_.height;
        for (int32_t first = 0; first < height; first += blockRows_) {
            const int32_t rows = std::min(blockRows_, height - first);
            if (!in.Block(buffer_, layout_.stride * rows)) return false;
            for (int32_t i = 0; i < rows; ++i) {
                const int32_t fileRow = first + i;
                takeRow(buffer_ + i * layout_.stride, layout_.topDown ? fileRow : height - 1 - fileRow);
            }
        }
        return true;
    }

private:
    static int32_t RowsIn(const BmpRows& layout, int64_t bytes) {
        return static_cast<int32_t>(std::clamp<int64_t>(bytes / layout.stride, 1, layout.height));
    }

    const BmpRows& layout_;
    int32_t blockRows_;
    std::unique_ptr<uint8_t[]> owned_;
    uint8_t* buffer_;
};

}  // namespace

bool ReadBmpFile(FILE* stream, int32_t key, RgbaImage& picture) {
    BmpInput in(stream, StreamLength(stream));
    BmpRows layout;
    if (!ReadLayout(in, layout)) return false;
    RowBlocks blocks(layout, kPictureReadBlockBytes);
    RgbaImage decoded;
    if (!blocks.Ready() || !decoded.ResizeForWriting(layout.width, layout.height)) return false;
    const bool read = blocks.Read(in, [&](const uint8_t* fileRow, int32_t r) {
        DecodeRow(fileRow, layout.width, layout.bits, layout.palette, key, decoded.Pixel(0, r));
    });
    if (!read) return false;
    picture = std::move(decoded);
    return true;
}

BmpToSurface ReadBmpFile(FILE* stream, int32_t key, Surface16& image) {
    BmpInput in(stream, StreamLength(stream));
    BmpRows layout;
    if (!ReadLayout(in, layout)) return BmpToSurface::kNotRead;
    alignas(64) uint8_t block[kImageReadBlockBytes];
    alignas(64) uint16_t converted[kConvertedPixels];
    RowBlocks blocks(layout, block);
    if (!blocks.Ready()) return BmpToSurface::kNotRead;
    const uint16_t keyBefore = image.key;
    if (!image.AllocateRows(layout.width, layout.height, key)) return BmpToSurface::kNoMemory;
    ScreenPalette palette;
    if (layout.bits <= 8) ConvertPalette(layout.palette, key, image.key, palette);
    const bool read = blocks.Read(in, [&](const uint8_t* fileRow, int32_t r) {
        uint16_t* out = image.pixels + int64_t{r} * layout.width;
        image.rowFlags[r] = ConvertRow(fileRow, layout.width, layout.bits, palette, key, image.key, converted, out);
    });
    if (!read) {
        image.Free();
        image.key = keyBefore;
        return BmpToSurface::kNotRead;
    }
    image.FinishRows();
    return BmpToSurface::kBuilt;
}

BmpToSurface LoadBmpFile(const char* path, int32_t key, Surface16& image) {
    FILE* stream = OpenImageFileForReading(path);
    if (!stream) return BmpToSurface::kNotRead;
    const BmpToSurface result = ReadBmpFile(stream, key, image);
    std::fclose(stream);
    return result;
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
