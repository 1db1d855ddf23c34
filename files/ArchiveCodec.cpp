/*
 * Converts data-archive entries between their stored form and plain bytes, and keeps the result in
 * the codec's own heap buffer. Decompress and Compress each free the previous output through Reset
 * first, so a codec holds one result at a time. Decompress records the length field and the LZO
 * result code, and IsGoodUnpack judges the unpack from those two. The LZO library is initialised
 * once, on first use.
 */
#include "files/ArchiveCodec.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <new>

namespace {

void StartLzo() {
    // The static is set by the first call only, so if lzo_init failed, that call and every later
    // one throws std::bad_alloc.
    static const bool started = lzo_init() == LZO_E_OK;
    if (!started) throw std::bad_alloc();
}

// The one compression work area (compression runs on the main thread only).
alignas(16) unsigned char g_workArea[LZO1X_1_MEM_COMPRESS];

}  // namespace

void DataArchiveCodec::Reset() {
    delete[] output;
    output = nullptr;
    outputLength = 0;
}

int DataArchiveCodec::Decompress(const uint8_t* stored, int32_t n) {
    Reset();
    expectedLength = 0;
    lastResult = LZO_E_ERROR;
    // With fewer than 4 bytes there is no length field, and the entry is refused with lastResult
    // still LZO_E_ERROR.
    if (stored == nullptr || n < 4) return 0;
    StartLzo();
    uint32_t length = uint32_t{stored[0]} | uint32_t{stored[1]} << 8 | uint32_t{stored[2]} << 16 |
                      uint32_t{stored[3]} << 24;
    expectedLength = length;
    if (length > kMaxUnpackedLength) return 0;
    // A length of 0 still gets a one-byte buffer, so output is not null after the call.
    output = new uint8_t[length == 0 ? 1 : length];
    lzo_uint written = length;
    // written goes in as the room in output and comes back as the bytes produced; the safe decoder
    // does not write past that room.
    lastResult = lzo1x_decompress_safe(stored + 4, static_cast<lzo_uint>(n - 4), output, &written,
                                       nullptr);
    if (written > length) written = length;
    outputLength = static_cast<int32_t>(written);
    return lastResult == LZO_E_OK ? outputLength : 0;
}

void DataArchiveCodec::Compress(const uint8_t* plain, int32_t n) {
    Reset();
    if (n < 0) n = 0;
    StartLzo();
    // The room allows for input that does not compress: 4 header bytes plus n + n/16 + 64 + 3. For
    // n = 1600 that is 4 + 1600 + 100 + 67 = 1771 bytes.
    size_t room = 4 + size_t(n) + size_t(n) / 16 + 64 + 3;
    output = new uint8_t[room];
    lzo_uint streamLength = room - 4;
    // An empty input is given a valid pointer instead of plain, which may be null.
    static const uint8_t kNothing[1] = {0};
    lzo1x_1_compress(n > 0 ? plain : kNothing, static_cast<lzo_uint>(n), output + 4, &streamLength,
                     g_workArea);
    uint32_t u = static_cast<uint32_t>(n);
    output[0] = static_cast<uint8_t>(u);
    output[1] = static_cast<uint8_t>(u >> 8);
    output[2] = static_cast<uint8_t>(u >> 16);
    output[3] = static_cast<uint8_t>(u >> 24);
    outputLength = static_cast<int32_t>(4 + streamLength);
}

bool IsGoodUnpack(const DataArchiveCodec& codec) {
    if (codec.lastResult == LZO_E_OK) return true;
    // Bytes left after the end code are accepted only if exactly the promised length came out.
    return codec.lastResult == LZO_E_INPUT_NOT_CONSUMED &&
           static_cast<uint32_t>(codec.outputLength) == codec.expectedLength;
}
