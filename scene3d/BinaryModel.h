// The binary form of the ".kmd" model file: a direct image of a packed mesh.
//
// Little-endian, unaligned:
//   u32 magic 0x00C6B317 (bytes 17 B3 C6 00)
//   f64 version, exactly 1.02 (bytes 52 B8 1E 85 EB 51 F0 3F)
//   i32 F frames, i32 K colour/command words, i32 V texture pairs
//   K x u32 colour/command table
//   V x {f32 u, f32 v}
//   F x frame: i32 P, f32 origin x y z, f32 scale x y z,
//              P x {u8 x, y, z, normal index, colour index}
// Negative counts read as none. Pair k belongs to vertex k of every frame.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scene3d/ModelReadStatus.h"

class MeshObject;

inline constexpr uint32_t kBinaryModelMagic = 0x00C6B317;
inline constexpr uint8_t kBinaryModelVersion[8] = {0x52, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xF0, 0x3F};

// Reads the rest of a binary model from stream, positioned just after the
// magic, into the (empty) mesh; size is the number of bytes left in the
// stream. A wrong version prints "Wrong .kmd version." and is a read error;
// counts the rest of the file cannot hold are refused before anything is
// reserved, and a model that expands to more than kMaxModelTriangles
// triangles is a malloc error.
ModelReadStatus ReadBinaryModel(FILE* stream, uint64_t size, MeshObject& mesh);

// Writes the packed form of mesh; false when a write failed.
bool WriteBinaryModel(FILE* stream, const MeshObject& mesh);
