// ByteArray: an array of bytes, up to four dimensions (used by the 3D
// commands).
#pragma once

#include <cstdint>

#include "core/ArrayShape.h"

struct ByteArray {
    uint8_t* data = nullptr;
    ArrayShape shape;

    ByteArray() = default;
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;
    ~ByteArray();

    // DIM: new sizes, the bytes the shape needs set to 0.
    void Dim(double s0, double s1 = 0, double s2 = 0, double s3 = 0);
    // The element; runtime error 9 outside the array.
    uint8_t* At(int i, int j = 0, int k = 0, int l = 0);
};
