/*
 * Reads and writes the binary .kmd model. ReadBinaryModel checks the version and bounds the
 * declared counts against the bytes left. It then fills the mesh's colour table, texture pairs and
 * frames in file order, stopping once the frames would expand past kMaxModelTriangles.
 * WriteBinaryModel emits the same layout, magic included, from a mesh's packed frames. A Source
 * tracks the bytes still unread, so each allocation is checked against what the file can still
 * supply.
 */
#include "scene3d/BinaryModel.h"

#include <cstring>
#include <vector>

#include "scene3d/MeshObject.h"
#include "scene3d/MeshTriangleCount.h"

namespace {

// The smallest a frame can be, with no vertices (4 + 6 x 4 bytes); used to bound the frame count
// before any frame is read.
constexpr uint64_t kFrameHeaderBytes = 28;  // P, origin, scale
// x, y, z, normal index and colour index, one byte each.
constexpr uint64_t kVertexBytes = 5;

// Reads from the stream and counts what is left of it.
struct Source {
    FILE* stream;
    uint64_t left;

    // As many of n bytes as there are; the rest of out is zero.
    size_t Read(void* out, size_t n) {
        if (n == 0) return 0;
        std::memset(out, 0, n);
        const size_t got = std::fread(out, 1, n, stream);
        // Saturates at zero should the stream hold more than the caller's size claimed.
        left -= got < left ? got : left;
        return got;
    }
    // An i32, or fallback when it cannot be read.
    int32_t Int(int32_t fallback) {
        uint8_t b[4];
        if (Read(b, 4) != 4) return fallback;
        // Byte 3 is widened to unsigned before the shift so its top bit does not land in the sign
        // of an int.
        return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
};

uint32_t Word(const uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }

float Float(const uint8_t* b) {
    const uint32_t bits = Word(b);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

uint64_t Count(int32_t n) { return n < 0 ? 0 : static_cast<uint64_t>(n); }

// count comes in holding the previous frame's vertex count, which stays when the new count cannot
// be read; false when the vertex bytes exceed what is left or a read comes up short.
bool ReadFrame(Source& source, MeshFrame& frame, int32_t& count) {
    count = source.Int(count);
    uint8_t header[24];
    source.Read(header, sizeof header);
    for (int a = 0; a < 3; ++a) {
        frame.origin[a] = Float(header + 4 * a);
        frame.scale[a] = Float(header + 12 + 4 * a);
    }
    const uint64_t vertices = Count(count);
    // Checked before the vector is sized, so a huge count in a short file allocates nothing: 1000
    // vertices need 5000 bytes left.
    if (vertices * kVertexBytes > source.left) return false;
    std::vector<uint8_t> bytes(vertices * kVertexBytes);
    if (source.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
    frame.packed.resize(vertices);
    for (size_t i = 0; i < vertices; ++i) {
        const uint8_t* b = bytes.data() + i * kVertexBytes;
        // The file stores nothing for the fifth and sixth fields; they are set to 0.
        frame.packed[i] = PackedVertex{b[0], b[1], b[2], b[3], 0, 0, b[4]};
    }
    return true;
}

}  // namespace

ModelReadStatus ReadBinaryModel(FILE* stream, uint64_t size, MeshObject& mesh) {
    Source source{stream, size};
    uint8_t version[8];
    const bool haveVersion = source.Read(version, 8) == 8;
    const uint64_t frames = Count(source.Int(0));
    const uint64_t words = Count(source.Int(0));
    const uint64_t pairs = Count(source.Int(0));
    if (!haveVersion || std::memcmp(version, kBinaryModelVersion, 8) != 0) {
        std::printf("Wrong .kmd version.\n");
        return ModelReadStatus::ReadError;
    }
    // The counts are below 2^31, so this sum cannot overflow 64 bits.
    const uint64_t least = 4 * words + 8 * pairs + kFrameHeaderBytes * frames;
    // E.g. 2 frames, 10 words and 3 pairs need at least 40 + 24 + 56 = 120 bytes.
    if (least > source.left) return ModelReadStatus::ReadError;

    std::vector<uint8_t> bytes(4 * words);
    // Not checked: bytes a short stream lacks stay zero through Read.
    source.Read(bytes.data(), bytes.size());
    mesh.colours.resize(words);
    for (size_t i = 0; i < words; ++i) mesh.colours[i] = Word(&bytes[4 * i]);

    bytes.assign(8 * pairs, 0);
    source.Read(bytes.data(), bytes.size());
    mesh.u.resize(pairs);
    mesh.v.resize(pairs);
    for (size_t i = 0; i < pairs; ++i) {
        mesh.u[i] = Float(&bytes[8 * i]);
        mesh.v[i] = Float(&bytes[8 * i + 4]);
    }
    // Frees the table buffer before the frames are read.
    std::vector<uint8_t>().swap(bytes);

    mesh.frames.reserve(frames);
    int32_t count = 0;
    uint64_t triangles = 0;
    for (uint64_t f = 0; f < frames; ++f) {
        mesh.frames.emplace_back();
        if (!ReadFrame(source, mesh.frames.back(), count)) return ModelReadStatus::ReadError;
        // Refused as soon as the frames read would expand past the limit.
        triangles += CountFrameTriangles(mesh, mesh.frames.back());
        if (triangles > kMaxModelTriangles) return ModelReadStatus::MallocError;
    }
    mesh.normalsFinal = 1;
    return ModelReadStatus::Ok;
}

namespace {

struct Sink {
    FILE* stream;
    bool ok = true;

    void Bytes(const void* data, size_t n) {
        if (ok && n > 0 && std::fwrite(data, 1, n, stream) != n) ok = false;
    }
    void Word(uint32_t w) {
        const uint8_t b[4] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
                              static_cast<uint8_t>(w >> 24)};
        Bytes(b, 4);
    }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Word(bits);
    }
};

}  // namespace

bool WriteBinaryModel(FILE* stream, const MeshObject& mesh) {
    // Only as many pairs as both u and v hold are written.
    const size_t pairs = mesh.u.size() < mesh.v.size() ? mesh.u.size() : mesh.v.size();
    // Each count goes out as an i32; a larger one would read back negative, and so as none.
    if (mesh.frames.size() > INT32_MAX || mesh.colours.size() > INT32_MAX || pairs > INT32_MAX) return false;
    Sink sink{stream};
    sink.Word(kBinaryModelMagic);
    sink.Bytes(kBinaryModelVersion, sizeof kBinaryModelVersion);
    sink.Word(static_cast<uint32_t>(mesh.frames.size()));
    sink.Word(static_cast<uint32_t>(mesh.colours.size()));
    sink.Word(static_cast<uint32_t>(pairs));
    for (uint32_t word : mesh.colours) sink.Word(word);
    for (size_t i = 0; i < pairs; ++i) {
        sink.Float(mesh.u[i]);
        sink.Float(mesh.v[i]);
    }
    std::vector<uint8_t> bytes;
    for (const MeshFrame& frame : mesh.frames) {
        // Refused only on reaching this frame, so a false return can leave earlier frames already
        // written.
        if (frame.packed.size() > INT32_MAX) return false;
        sink.Word(static_cast<uint32_t>(frame.packed.size()));
        for (float value : frame.origin) sink.Float(value);
        for (float value : frame.scale) sink.Float(value);
        bytes.resize(frame.packed.size() * kVertexBytes);
        for (size_t i = 0; i < frame.packed.size(); ++i) {
            const PackedVertex& p = frame.packed[i];
            uint8_t* b = bytes.data() + i * kVertexBytes;
            b[0] = p.x, b[1] = p.y, b[2] = p.z, b[3] = p.normal, b[4] = p.colourIndex;
        }
        sink.Bytes(bytes.data(), bytes.size());
    }
    // Sink stops writing after the first failure, so ok tells whether every byte went out.
    return sink.ok;
}
