// NumberArray: the language's array of numbers, up to four dimensions.
//
// Up to 16 elements live in the inline area inside the record; larger
// capacities come from the heap. Element (i, j, k, l) is
// data[i + j * stride1 + k * stride2 + l * stride3].
#pragma once

#include <cstdint>

#include "core/ArrayShape.h"

struct NumberArray {
    double* data = nullptr;
    double inlineArea[16] = {};
    ArrayShape shape;

    NumberArray() = default;
    // A copy with its own storage (inline when small).
    NumberArray(const NumberArray& other);
    ~NumberArray();

    // DIM: new sizes, every element 0. A size not given is 0.
    void Dim(double s0, double s1 = 0, double s2 = 0, double s3 = 0);
    // DIM to count elements holding values[0 .. count - 1].
    void DimFromList(int count, const double* values);
    // DIM to the source's sizes and copy its elements.
    NumberArray& operator=(const NumberArray& source);
    // REDIM: new sizes keeping the elements inside both shapes.
    void Redim(double s0, double s1 = 0, double s2 = 0, double s3 = 0);
    // The element's address; runtime error 9 outside the array.
    double* At(int i, int j = 0, int k = 0, int l = 0);
    // Size of dimension n (0 to 3), else 0.
    double GetBound(double n) const;

    bool IsInline() const { return data == inlineArea; }

private:
    void ReleaseStorage();
};
