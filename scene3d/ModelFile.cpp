// Loading and saving a mesh as a ".kmd" model file of either form.
#include <cstring>
#include <new>

#include "files/FileLookup.h"
#include "scene3d/AsciiModel.h"
#include "scene3d/BinaryModel.h"
#include "scene3d/MeshObject.h"
#include "scene3d/MeshTriangleCount.h"

namespace {

// The bytes from the stream's position to its end; false when the stream
// cannot tell.
bool BytesLeft(FILE* stream, uint64_t& left) {
    const long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(stream);
    if (end < here || std::fseek(stream, here, SEEK_SET) != 0) return false;
    left = static_cast<uint64_t>(end - here);
    return true;
}

ModelReadStatus ReadModel(FILE* stream, MeshObject& mesh) {
    const long start = std::ftell(stream);
    uint8_t magic[4];
    const bool binary = std::fread(magic, 1, 4, stream) == 4 &&
                        (magic[0] | magic[1] << 8 | magic[2] << 16 | static_cast<uint32_t>(magic[3]) << 24) ==
                            kBinaryModelMagic;
    if (binary) {
        uint64_t left = 0;
        if (!BytesLeft(stream, left)) return ModelReadStatus::ReadError;
        return ReadBinaryModel(stream, left, mesh);
    }
    if (start < 0 || std::fseek(stream, start, SEEK_SET) != 0) return ModelReadStatus::ReadError;
    AsciiModel model;
    if (model.Parse(stream) == 0) return ModelReadStatus::ReadError;
    // Refused before its build entries are made.
    if (model.TriangleBound() > kMaxModelTriangles) return ModelReadStatus::MallocError;
    model.ToMesh(mesh);
    mesh.Finalize();
    // A loaded model is never built again: its build entries' storage goes.
    for (MeshFrame& frame : mesh.frames) std::vector<MeshVertex>().swap(frame.build);
    return ModelReadStatus::Ok;
}

}  // namespace

int MeshObject::Load(const char* name) {
    Clear(true);
    char path[1024];
    if (GetNoCaseName4Input(name, path) != 1) return 0;
    FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) return 0;
    const int result = LoadFromStream(stream, name);
    std::fclose(stream);
    return result;
}

int MeshObject::LoadFromStream(FILE* stream, const char* name) {
    Clear(true);
    ModelReadStatus status;
    try {
        status = ReadModel(stream, *this);
    } catch (const std::bad_alloc&) {
        status = ModelReadStatus::MallocError;
    }
    if (status == ModelReadStatus::Ok) return 1;
    std::printf("%s\n%s\n", status == ModelReadStatus::MallocError ? "# malloc error" : "# read error", name);
    Clear(true);
    return 0;
}

int MeshObject::SaveBinary(const char* name) const {
    FILE* stream = OpenForWriting(name);
    if (stream == nullptr) return 0;
    const bool written = WriteBinaryModel(stream, *this);
    // A failed write keeps the previous file whole.
    if (!written) AbandonWriting(stream);
    return std::fclose(stream) == 0 && written ? 1 : 0;
}
