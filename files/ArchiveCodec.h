// DataArchiveCodec: the stored form of a data-archive entry and back.
//
// Stored entry: a 32-bit little-endian unpacked length, then an LZO1X stream
// (ending in its end code 17, 0, 0) that unpacks to that many bytes.
#pragma once

#include <cstdint>

// Entries that claim more unpacked bytes than this are refused unread.
constexpr uint32_t kMaxUnpackedLength = 32u * 1024u * 1024u;

class DataArchiveCodec {
public:
    DataArchiveCodec() = default;
    ~DataArchiveCodec() { Reset(); }
    DataArchiveCodec(const DataArchiveCodec&) = delete;
    DataArchiveCodec& operator=(const DataArchiveCodec&) = delete;

    // Frees the output; output length 0.
    void Reset();
    // Unpacks n stored bytes. Returns the unpacked length on success, else 0;
    // either way output holds the bytes unpacked (those before a failure).
    int Decompress(const uint8_t* stored, int32_t n);
    // output := the stored form of n plain bytes (LZO1X-1).
    void Compress(const uint8_t* plain, int32_t n);

    uint8_t* output = nullptr;
    int32_t outputLength = 0;
    // The length field of the last Decompress, and the LZO library's result
    // code (LZO_E_OK on success; LZO_E_ERROR for a refused entry).
    uint32_t expectedLength = 0;
    int lastResult = 0;
};

// Whether a Decompress produced the whole entry: a clean end of stream, or
// the full length with bytes left over after the stream's end.
bool IsGoodUnpack(const DataArchiveCodec& codec);
