// The archive codec: the input is an entry's stored bytes, unpacked as the
// path resolver unpacks an archive hit; then the input as plain bytes must
// come back whole from its own stored form.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/ArchiveCodec.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    if (size > (1u << 20)) return 0;
    const int32_t n = static_cast<int32_t>(size);
    DataArchiveCodec codec;
    const int unpacked = codec.Decompress(data, n);
    if (codec.outputLength < 0 || (unpacked != 0 && unpacked != codec.outputLength))
        fuzzsupport::Fail("the unpacked length disagrees with the output");
    if (codec.outputLength > 0 && size >= 4) {
        const uint32_t claimed = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                                 uint32_t{data[3]} << 24;
        if (static_cast<uint32_t>(codec.outputLength) > claimed)
            fuzzsupport::Fail("more bytes unpacked than the length field allows");
    }
    codec.Reset();

    DataArchiveCodec packer;
    packer.Compress(data, n);
    DataArchiveCodec unpacker;
    if (unpacker.Decompress(packer.output, packer.outputLength) != n && n != 0)
        fuzzsupport::Fail("a packed entry does not unpack to its length");
    if (unpacker.outputLength != n || (n > 0 && std::memcmp(unpacker.output, data, size) != 0))
        fuzzsupport::Fail("a packed entry does not unpack to the same bytes");
    return 0;
}
