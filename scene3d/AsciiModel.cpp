#include "scene3d/AsciiModel.h"

#include <cstdlib>
#include <cstring>

#include "core/NumberConversion.h"
#include "files/FileLookup.h"
#include "scene3d/MeshObject.h"

namespace {

bool IsSeparator(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipComment(FILE* stream) {
    int c;
    do c = std::getc(stream);
    while (c != '\n' && c != EOF);
}

// Counts and indices: truncated toward zero, saturating.
int32_t Whole(float value) { return NumberToInt(static_cast<double>(value)); }

// What the parse has taken so far against the model limits.
struct Budget {
    uint64_t numbers = 0;
    // Takes n more numbers; false when that passes the limit.
    bool Take(uint64_t n) {
        if (n > kMaxTextModelNumbers - numbers) return false;
        numbers += n;
        return true;
    }
};

uint64_t CountOf(float value) {
    const int32_t n = Whole(value);
    return n < 0 ? 0 : static_cast<uint64_t>(n);
}

}  // namespace

float AsciiModel::NextToken(FILE* stream) {
    size_t length = 0;
    token[0] = 0;
    int c = std::getc(stream);
    for (;;) {
        while (IsSeparator(c)) c = std::getc(stream);
        if (c != '#') break;
        SkipComment(stream);
        c = std::getc(stream);
    }
    if (c == EOF) return 0;
    while (c != EOF && !IsSeparator(c) && c != '#') {
        if (length + 1 < sizeof token) token[length++] = static_cast<char>(c);
        c = std::getc(stream);
    }
    if (c == '#') SkipComment(stream);
    token[length] = 0;
    return static_cast<float>(std::strtod(token, nullptr));
}

void AsciiModel::Empty() {
    polygons.clear();
    cornerVertices.clear();
    cornerPairs.clear();
    pairs.clear();
    frames.clear();
}

int AsciiModel::Parse(const char* name) {
    Empty();
    char path[1024];
    if (GetNoCaseName4Input(name, path) != 1) return 0;
    FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) return 0;
    const int result = Parse(stream);
    std::fclose(stream);
    return result;
}

int AsciiModel::Parse(FILE* stream) {
    Empty();

    NextToken(stream);
    if (std::strcmp(token, "KMDA") != 0) return 0;
    const float version = NextToken(stream);
    if (version > 1.1f) return 0;
    const bool withNormals = version == 1.1f;
    Budget budget;

    // Counts are checked against the limits as declared, but entries are
    // stored only as the file supplies them: once it ends, every number
    // still to come reads as 0, and such entries are not stored (a short
    // file stays small however large its counts).
    const uint64_t pairCount = CountOf(NextToken(stream));
    if (!budget.Take(pairCount)) return 0;
    for (uint64_t i = 0; i < pairCount && !std::feof(stream); ++i) {
        TexturePair pair;
        pair.u = NextToken(stream);
        pair.v = NextToken(stream);
        pairs.push_back(pair);
    }
    // Past the end of the file nothing that follows has entries: no
    // polygons, corners or frames.
    if (std::feof(stream)) return 1;

    const uint64_t polygonCount = CountOf(NextToken(stream));
    if (!budget.Take(polygonCount)) return 0;
    int64_t highestVertex = -1;
    for (uint64_t p = 0; p < polygonCount && !std::feof(stream); ++p) {
        Polygon polygon;
        polygon.red = Whole(NextToken(stream));
        polygon.green = Whole(NextToken(stream));
        polygon.blue = Whole(NextToken(stream));
        const uint64_t corners = CountOf(NextToken(stream));
        if (!budget.Take(corners)) return 0;
        polygon.firstCorner = static_cast<uint32_t>(cornerVertices.size());
        for (uint64_t i = 0; i < corners && !std::feof(stream); ++i) {
            const int32_t vertex = Whole(NextToken(stream));
            const int32_t pair = Whole(NextToken(stream));
            if (vertex < 0 || (!pairs.empty() && (pair < 0 || static_cast<uint64_t>(pair) >= pairs.size()))) return 0;
            if (vertex > highestVertex) highestVertex = vertex;
            cornerVertices.push_back(vertex);
            cornerPairs.push_back(pair);
        }
        polygon.cornerCount = static_cast<uint32_t>(cornerVertices.size() - polygon.firstCorner);
        polygons.push_back(polygon);
    }
    if (std::feof(stream)) return 1;

    const uint64_t frameCount = CountOf(NextToken(stream));
    if (!budget.Take(frameCount)) return 0;
    // A frame counts as one entry more than it builds, so that empty frames
    // are bounded too.
    const uint64_t entriesPerFrame = cornerVertices.size() + polygons.size() + 1;
    if (frameCount > 0 && entriesPerFrame > kMaxTextModelEntries / frameCount) return 0;
    for (uint64_t f = 0; f < frameCount; ++f) {
        if (std::feof(stream)) {
            // The frames left would have no vertices: refused when corners
            // need one, else (frames without corners) not made.
            if (highestVertex >= 0) return 0;
            break;
        }
        const uint64_t vertexCount = CountOf(NextToken(stream));
        if (!budget.Take(vertexCount)) return 0;
        // Every corner must name a vertex of every frame.
        if (highestVertex >= 0 && static_cast<uint64_t>(highestVertex) >= vertexCount) return 0;
        // Only the vertices that corners name are kept; those the file ends
        // before read as (0, 0, 0) (ToMesh).
        frames.emplace_back();
        std::vector<FrameVertex>& frame = frames.back();
        for (uint64_t i = 0; i < vertexCount && !std::feof(stream); ++i) {
            FrameVertex vertex;
            vertex.x = NextToken(stream);
            vertex.y = NextToken(stream);
            vertex.z = NextToken(stream);
            if (withNormals) {
                vertex.nx = NextToken(stream);
                vertex.ny = NextToken(stream);
                vertex.nz = NextToken(stream);
            }
            if (static_cast<int64_t>(i) <= highestVertex) frame.push_back(vertex);
        }
    }
    return 1;
}

uint64_t AsciiModel::TriangleBound() const {
    uint64_t perFrame = 0;
    for (const Polygon& polygon : polygons) perFrame += polygon.cornerCount > 2 ? polygon.cornerCount - 2 : 0;
    return perFrame * frames.size();
}

void AsciiModel::ToMesh(MeshObject& mesh) const {
    mesh.Clear(true);
    mesh.frames.resize(frames.size());
    MeshVertex fanCommand = {};
    fanCommand.word = kCommandFan;
    fanCommand.red = fanCommand.green = fanCommand.blue = 1.0f;
    for (size_t f = 0; f < frames.size(); ++f) {
        const std::vector<FrameVertex>& vertices = frames[f];
        const FrameVertex missing;
        std::vector<MeshVertex>& build = mesh.frames[f].build;
        build.reserve(cornerVertices.size() + polygons.size());
        for (const Polygon& polygon : polygons) {
            build.push_back(fanCommand);
            MeshVertex entry = {};
            entry.word = static_cast<uint32_t>(polygon.red & 255) | static_cast<uint32_t>(polygon.green & 255) << 8 |
                         static_cast<uint32_t>(polygon.blue & 255) << 16;
            const ColourComponents c = ComponentsOf(entry.word);
            entry.red = c.red, entry.green = c.green, entry.blue = c.blue;
            for (uint32_t i = 0; i < polygon.cornerCount; ++i) {
                const size_t index = static_cast<size_t>(cornerVertices[polygon.firstCorner + i]);
                const FrameVertex& vertex = index < vertices.size() ? vertices[index] : missing;
                entry.x = vertex.x, entry.y = vertex.y, entry.z = vertex.z;
                entry.normalX = vertex.nx, entry.normalY = vertex.ny, entry.normalZ = vertex.nz;
                if (!pairs.empty()) {
                    const TexturePair& pair = pairs[static_cast<size_t>(cornerPairs[polygon.firstCorner + i])];
                    entry.u = pair.u;
                    entry.v = pair.v;
                }
                build.push_back(entry);
            }
        }
    }
}
