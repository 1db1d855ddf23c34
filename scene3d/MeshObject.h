// MeshObject: one animated model: frames that share one topology, one set of
// texture coordinates and one colour/command table. MeshObjectX is the kind
// the scene's object slots hold; it adds the triangle expansion and the
// bounding spheres.
//
// A mesh is built from vertices (build entries, then Finalize, optionally
// ComputeNormals, then BuildTriangles and ComputeBounds) or loaded (Load
// fills the packed form directly from a binary file, or builds from a text
// file). Where the code lives:
//   MeshObject.cpp      construction, Clear, MeshFrame's copy
//   MeshFinalize.cpp    Finalize (quantisation)
//   MeshNormals.cpp     ComputeNormals
//   MeshTriangles.cpp   BuildTriangles, ComputeBounds, ExpandedVertex
//   ModelFile.cpp       Load (either form)
//   BinaryModel.cpp     the binary form, read and written
//   AsciiModel.cpp      the text form
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "scene3d/ColourWord.h"
#include "scene3d/MeshFrame.h"

class MeshObject {
public:
    MeshObject() = default;
    virtual ~MeshObject() = default;
    MeshObject(const MeshObject&) = default;
    MeshObject(MeshObject&&) = default;
    MeshObject& operator=(const MeshObject&) = default;
    MeshObject& operator=(MeshObject&&) = default;

    // Empties the model: frames, texture coordinates and colour table go,
    // normals-final 0. With release their storage is freed too. The
    // display-list ids stay.
    void Clear(bool release);

    // Quantises every frame's build entries into packed vertices (the build
    // lists are empty afterwards); texture coordinates come from frame 0's
    // entries; every distinct word joins the colour table once.
    void Finalize();

    // Replaces the normal indices of the packed vertices by normals smoothed
    // over the triangles that share each vertex (byPosition: every vertex of
    // the same quantised position shares one), then BuildTriangles. Nothing
    // happens without frames, without vertices in frame 0, when smooth is
    // false or when the normals are already final.
    void ComputeNormals(bool smooth, bool byPosition);

    // Expands the packed vertices into triangle lists; nothing in MeshObject.
    virtual void BuildTriangles() {}

    // Reads a model file of either form (the binary form by its magic, else
    // the text form) after clearing the mesh; 1 when read, else 0 after the
    // lines "# read error" or "# malloc error" and the name, with the mesh
    // empty ("# malloc error" also for a model that would expand to more
    // than kMaxModelTriangles triangles). The name is found ignoring case.
    int Load(const char* name);
    // The same from an open stream; name is only printed.
    int LoadFromStream(FILE* stream, const char* name);

    // Writes the binary form under name (an existing file whose name differs
    // only in case is replaced; the old file stays whole until the new one is
    // complete). 1 when the whole file was written, else 0.
    int SaveBinary(const char* name) const;

    std::vector<MeshFrame> frames;
    std::vector<float> u, v;         // pair k belongs to packed vertex k of every frame
    std::vector<uint32_t> colours;   // the colour/command table
    int32_t normalsFinal = 0;        // 1 when the packed normal indices are final
    std::vector<int32_t> displayLists;  // one recorded list of the GL front end per frame

    // The word a packed colour index selects; an index past the table reads
    // as white.
    uint32_t WordAt(uint8_t colourIndex) const {
        return colourIndex < colours.size() ? colours[colourIndex] : kMissingColour;
    }
};

class MeshObjectX : public MeshObject {
public:
    // For every frame: the triangle list of the packed vertices' runs, then
    // one recorded list per frame in the GL front end (new ids each call).
    void BuildTriangles() override;
    // For every frame: the bounding sphere of its triangle-list vertices.
    void ComputeBounds();
    // The finishing step of every loaded or built mesh: BuildTriangles,
    // then ComputeBounds.
    void PrepareForScene() {
        BuildTriangles();
        ComputeBounds();
    }

    int32_t textureA = 0;  // the scene file's two texture numbers (0-based)
    int32_t textureB = 0;
};
