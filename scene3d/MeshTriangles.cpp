// The triangle expansion of packed frames, their recording in the GL front
// end, and the frames' bounding spheres.
#include <cmath>

#include "gl/RenderContext.h"
#include "scene3d/MeshObject.h"
#include "scene3d/MeshTriangleCount.h"
#include "scene3d/NormalTable.h"

namespace {

// Floats per vertex handed to the front end: position, normal, u, v, red,
// green, blue and the alpha slot.
constexpr size_t kFloatsPerVertex = 12;

// A sliding three-vertex window over the packed runs: each completed window appends its three
// vertices to the frame's triangle list.
struct Expansion {
    std::vector<MeshVertex>& triangles;
    MeshVertex window[3] = {};
    int fill = 0;
    int parity = 0;
    uint32_t runType = kCommandList;

    void Start(uint32_t command) {
        // Only strips read parity, so it is reset only when a strip starts.
        if (command == kCommandStrip) parity = 0;
        runType = command;
        fill = 0;
    }

    void Take(const MeshVertex& vertex) {
        window[fill++] = vertex;
        if (fill < 3) return;
        triangles.push_back(window[0]);
        triangles.push_back(window[1]);
        triangles.push_back(window[2]);
        if (runType == kCommandStrip) {
            // Overwriting slot 0, then slot 1, keeps the winding: strip v0..v4 gives (v0,v1,v2),
            // (v2,v1,v3), (v2,v3,v4).
            window[parity == 0 ? 0 : 1] = window[2];
            parity ^= 1;
            fill = 2;
        } else if (runType == kCommandFan) {
            // Slot 0 keeps the fan's first vertex: v0..v3 gives (v0,v1,v2), (v0,v2,v3).
            window[1] = window[2];
            fill = 2;
        } else {
            fill = 0;
        }
    }
};

// One vertex at full precision: position de-quantised per axis, the three normal indices looked
// up, the texture pair, and the colour from the word.
MeshVertex ExpandedVertex(const MeshObject& mesh, const MeshFrame& frame, size_t k, uint32_t word) {
    const PackedVertex& p = frame.packed[k];
    MeshVertex out = {};
    out.x = (static_cast<float>(p.x) - frame.origin[0]) * frame.scale[0];
    out.y = (static_cast<float>(p.y) - frame.origin[1]) * frame.scale[1];
    out.z = (static_cast<float>(p.z) - frame.origin[2]) * frame.scale[2];
    const Vec3 n1 = NormalAt(p.normal), n2 = NormalAt(p.normal2), n3 = NormalAt(p.normal3);
    out.normalX = n1.x, out.normalY = n1.y, out.normalZ = n1.z;
    out.normal2X = n2.x, out.normal2Y = n2.y, out.normal2Z = n2.z;
    out.normal3X = n3.x, out.normal3Y = n3.y, out.normal3Z = n3.z;
    // A vertex past the texture pairs takes (0, 0).
    out.u = k < mesh.u.size() ? mesh.u[k] : 0.0f;
    out.v = k < mesh.v.size() ? -mesh.v[k] : 0.0f;
    out.word = word;
    out.colourIndex = p.colourIndex;
    // kCommandSpare is not a run command, so an entry carrying it comes through here as a vertex
    // and is white.
    const ColourComponents c = ComponentsOf(word);
    out.red = c.red, out.green = c.green, out.blue = c.blue;
    return out;
}

void ExpandFrame(const MeshObject& mesh, MeshFrame& frame) {
    // Exactly the room the runs need: a list grown by doubling would hold
    // up to twice its triangles.
    std::vector<MeshVertex>().swap(frame.triangles);
    // CountFrameTriangles follows the same run rules as Expansion, so this is exactly the vertices
    // appended below.
    frame.triangles.reserve(CountFrameTriangles(mesh, frame) * 3);
    // Expansion starts as a list run, so vertices before the frame's first command are read three
    // at a time.
    Expansion expansion{frame.triangles};
    for (size_t k = 0; k < frame.packed.size(); ++k) {
        const uint32_t word = mesh.WordAt(frame.packed[k].colourIndex);
        if (word == kCommandList || word == kCommandStrip || word == kCommandFan) {
            expansion.Start(word);
            continue;
        }
        expansion.Take(ExpandedVertex(mesh, frame, k, word));
    }
}

// Records the frame's triangles as list id.
void RecordFrame(const MeshFrame& frame, int32_t id, std::vector<float>& scratch) {
    RenderContext::BeginList(id);
    // Twelve floats per vertex; the scratch buffer is reused for every frame of the call.
    scratch.resize(frame.triangles.size() * kFloatsPerVertex);
    int32_t hasColour = 0;
    float* out = scratch.data();
    for (const MeshVertex& t : frame.triangles) {
        const float values[kFloatsPerVertex] = {t.x, t.y, t.z, t.normalX, t.normalY, t.normalZ,
                                                t.u, t.v, t.red, t.green, t.blue, 1.0f};
        for (float value : values) *out++ = value;
        // Any vertex that is not pure white marks the frame as coloured for the draw call.
        if (t.red != 1.0f || t.green != 1.0f || t.blue != 1.0f) hasColour = 1;
    }
    // The count passed is the number of vertices, three per triangle.
    RenderContext::DrawArrays(4, static_cast<int32_t>(frame.triangles.size()), scratch.data(), 1, 1, 1, hasColour, 1);
    RenderContext::EndList();
}

}  // namespace

void MeshObjectX::BuildTriangles() {
    if (frames.empty()) return;
    // Every frame is expanded before any list id is generated.
    for (MeshFrame& frame : frames) ExpandFrame(*this, frame);
    const int32_t count = static_cast<int32_t>(frames.size());
    // Consecutive ids first .. first + count - 1, one per frame in order, replacing whatever
    // displayLists held.
    const int32_t first = RenderContext::GenerateLists(count);
    displayLists.resize(frames.size());
    for (int32_t i = 0; i < count; ++i) displayLists[static_cast<size_t>(i)] = first + i;
    std::vector<float> scratch;
    for (int32_t i = 0; i < count; ++i) {
        // A frame without triangles keeps its new list empty: recording
        // nothing would give the same list, at the cost of its storage.
        const MeshFrame& frame = frames[static_cast<size_t>(i)];
        if (!frame.triangles.empty()) RecordFrame(frame, first + i, scratch);
    }
}

void MeshObjectX::ComputeBounds() {
    for (MeshFrame& frame : frames) {
        const size_t n = frame.triangles.size();
        // An empty frame gets radius 0 and keeps its previous centre.
        if (n == 0) {
            frame.radius = 0;
            continue;
        }
        float sum[3] = {0, 0, 0};
        for (const MeshVertex& p : frame.triangles) {
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
        }
        // The centre is the mean of the triangle-list vertices, so a vertex shared by several
        // triangles counts once per use.
        const float inverse = 1.0f / static_cast<float>(n);
        for (int a = 0; a < 3; ++a) frame.centre[a] = sum[a] * inverse;
        float largest = 0;
        for (const MeshVertex& p : frame.triangles) {
            const float dx = frame.centre[0] - p.x, dy = frame.centre[1] - p.y, dz = frame.centre[2] - p.z;
            const float squared = (dx * dx + dy * dy) + dz * dz;
            // Squared distances up to 1e-7, compared in double, count as 0: a vertex 0.0003 away
            // (9e-8) gives distance 0.
            const float distance = static_cast<double>(squared) > 1e-7 ? std::sqrt(squared) : 0.0f;
            if (distance > largest) largest = distance;
        }
        // The radius is the farthest vertex from that mean, which need not give the smallest
        // enclosing sphere.
        frame.radius = std::fabs(largest);
    }
}
