// AsciiModel: the text form of the ".kmd" model file, parsed.
//
// Tokens are separated by blanks, tabs, CR and LF; "#" starts a comment that
// runs to the end of its line (and ends a token it follows directly). Every
// token after the first is a number (the longest prefix strtod accepts, in
// single precision; anything else, or the end of the file, reads as 0);
// counts, indices and colour components are those numbers truncated toward
// zero, saturating. The grammar:
//
//   KMDA                      the magic word, exactly
//   1.1                       version, at most 1.1 (from 1.1 vertices carry normals)
//   T  T x (u v)              texture pairs
//   P  P x (r g b n  n x (vertex pair))
//                             polygons: colour 0..255 per component, n corners
//   F  F x (m  m x (x y z [nx ny nz]))
//                             frames of vertices, numbered from 0
//
// For example, one triangle in one frame:
//   KMDA 1.0  0  1  255 0 0 3  0 0 1 0 2 0  1  3  0 0 0  1 0 0  0 1 0
//
// Negative counts read as none, and missing numbers at the end of the file
// as 0; entries the file ends before are not stored (a vertex that a corner
// names reads as (0, 0, 0), and frames after the end, which could only be
// empty, are not made). A file is refused (Parse returns 0) when it lacks the magic word, has
// a version above 1.1, names a vertex outside its frame or a pair outside the
// pairs (when there are pairs), holds more than kMaxTextModelNumbers numbers
// (missing ones included) or would build more than kMaxTextModelEntries
// entries. Tokens longer than 1023 bytes are cut.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class MeshObject;

// The largest model the text form may describe: the numbers it holds (pairs,
// polygons, corners, frames and frame vertices, one each), and the build
// entries it makes (frames x (corners + one command per polygon + 1)).
inline constexpr uint64_t kMaxTextModelNumbers = uint64_t{1} << 22;
inline constexpr uint64_t kMaxTextModelEntries = uint64_t{1} << 20;

class AsciiModel {
public:
    // A polygon's corners are cornerCount entries of cornerVertices and
    // cornerPairs from firstCorner on.
    struct Polygon {
        int32_t red = 0, green = 0, blue = 0;
        uint32_t firstCorner = 0;
        uint32_t cornerCount = 0;
    };
    struct TexturePair {
        float u = 0, v = 0;
    };
    struct FrameVertex {
        float x = 0, y = 0, z = 0;
        float nx = 0, ny = 0, nz = 0;
    };

    // The next token of the stream into the token buffer, as a number; 0 at
    // the end of the file.
    float NextToken(FILE* stream);
    // 1 when the file (found ignoring case) is a valid text model; the
    // previous contents are dropped first.
    int Parse(const char* name);
    // The same from an open stream, read from its current position.
    int Parse(FILE* stream);
    // Replaces the mesh's contents by one fan run of build entries per
    // polygon in every frame (Finalize is the caller's).
    void ToMesh(MeshObject& mesh) const;
    // The most triangles ToMesh's fans can expand to: per frame, every
    // polygon's corners less two.
    uint64_t TriangleBound() const;

    char token[1024] = {};
    std::vector<Polygon> polygons;
    std::vector<int32_t> cornerVertices;  // into each frame's vertices
    std::vector<int32_t> cornerPairs;     // into the texture pairs
    std::vector<TexturePair> pairs;
    std::vector<std::vector<FrameVertex>> frames;  // up to the highest vertex a corner names

private:
    void Empty();
};
