/*
 * Implements DIM and element access for string arrays on top of the shared shape helpers. Dim
 * plans the new shape, then either replaces the storage or reuses it, and applies the shape only
 * after the storage check. The capacity comes from CapacityFor with a granule of 64 strings.
 */
#include "core/StringArray.h"

#include <cstddef>
#include <new>

#include "core/RuntimeError.h"

namespace {
constexpr int32_t kStringGranule = 64;
}  // namespace

StringArray::~StringArray() { delete[] data; }

void StringArray::Dim(double s0, double s1, double s2, double s3) {
    DimPlan plan = PlanDim(s0, s1, s2, s3);
    int32_t needed = CapacityFor(plan.total, kStringGranule);
    // A new block is made when the plan demands it or the capacity is too small. The old strings
    // are destroyed before the new ones are built.
    if (plan.forceNew || shape.capacity < needed) {
        shape.capacity = needed;
        delete[] data;  // destroys the strings from the last to the first
        data = new (std::nothrow) StringValue[static_cast<size_t>(needed)];
    } else {
        // Only the first needed strings are emptied; strings beyond them keep their text.
        for (int32_t n = 0; n < needed; ++n) data[n].SetLength(0);
    }
    // This check is reached on both paths. A failed nothrow new leaves data null, which raises
    // error 7 before the shape is applied.
    if (data == nullptr) RaiseRuntimeError(kErrorChannelOrAlloc);
    ApplyShape(shape, plan);
}

StringValue* StringArray::At(int i, int j, int k, int l) {
    // The indices are checked first, so an array that was never dimensioned raises error 9 instead
    // of being read through a null pointer.
    CheckIndices(data != nullptr, shape, i, j, k, l);
    return data + shape.Offset(i, j, k, l);
}
