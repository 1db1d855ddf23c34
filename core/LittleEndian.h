// Little-endian fields of file formats: read from bytes, and appended to a
// byte string or vector (the readers of input_sound/, the data-file
// generator, tests that build files). The bytes are the caller's; nothing here checks their length.
#pragma once

#include <cstdint>

// The 16-bit field at p[0..1], low byte first.
inline uint16_t LoadLe16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The 32-bit field at p[0..3], low byte first.
inline uint32_t LoadLe32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Appends the low 16 bits of v, low byte first, to a byte string or vector.
template <typename Bytes>
void AppendLe16(Bytes& out, uint32_t v) {
    using Byte = typename Bytes::value_type;
    out.push_back(static_cast<Byte>(v & 0xFF));
    out.push_back(static_cast<Byte>(v >> 8 & 0xFF));
}

// Appends v, low byte first.
template <typename Bytes>
void AppendLe32(Bytes& out, uint32_t v) {
    AppendLe16(out, v & 0xFFFF);
    AppendLe16(out, v >> 16);
}
