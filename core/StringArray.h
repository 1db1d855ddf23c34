// StringArray: the language's array of strings, up to four dimensions.
#pragma once

#include "core/ArrayShape.h"
#include "core/StringValue.h"

struct StringArray {
    StringValue* data = nullptr;
    ArrayShape shape;

    StringArray() = default;
    StringArray(const StringArray&) = delete;
    StringArray& operator=(const StringArray&) = delete;
    ~StringArray();

    // DIM: new sizes and empty strings. A shape that fits the current
    // capacity keeps the strings, empties the first ones the shape needs
    // (each keeps its buffer) and leaves the rest as they were.
    void Dim(double s0, double s1 = 0, double s2 = 0, double s3 = 0);
    // The element; runtime error 9 outside the array.
    StringValue* At(int i, int j = 0, int k = 0, int l = 0);
};
