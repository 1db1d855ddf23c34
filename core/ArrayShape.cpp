/*
 * Turns the four DIM sizes into a DimPlan (element total, sizes, dimension count and strides),
 * which ApplyShape then copies into an ArrayShape. CapacityFor sizes the storage from the plan's
 * total, and CheckIndices guards each element access through Contains.
 */
#include "core/ArrayShape.h"

#include <cmath>

#include "core/NumberConversion.h"
#include "core/RuntimeError.h"

namespace {
// A negative index always fails. A dimension of size 0 admits index 0 alone, so DIM(5) still
// accepts At(3, 0, 0, 0).
bool InsideDimension(int index, int32_t size) {
    if (index < 0) return false;
    return size != 0 ? index < size : index == 0;
}
}  // namespace

bool ArrayShape::Contains(int i, int j, int k, int l) const {
    if (i < 0 || i >= size0) return false;
    return InsideDimension(j, size1) && InsideDimension(k, size2) && InsideDimension(l, size3);
}

// For example, DIM(10, 5) gives a total of 10*5 = 50, sizes {10, 5, 0, 0}, two dimensions and
// strides {10, 50, 0}, so Offset(i, j) = i + j*10.
DimPlan PlanDim(double s0, double s1, double s2, double s3) {
    double given[4] = {s0, s1, s2, s3};
    // NaN sizes count as 0 before any test, so they follow the same rules as an explicit 0.
    for (double& s : given)
        if (std::isnan(s)) s = 0.0;

    DimPlan plan;
    double total = 0.0;
    // A first size below 1 leaves the total at 0, so CapacityFor still returns one granule.
    if (given[0] < 1.0) {
        plan.forceNew = true;
        given[0] = 0.0;
    } else {
        total = given[0];
        // Later sizes below 1 multiply as 1, so DIM(4, 0, 3) needs 12 elements.
        for (int d = 1; d < 4; ++d) total *= given[d] < 1.0 ? 1.0 : given[d];
    }
    // Beyond 2^62 elements no capacity can be had; CapacityFor refuses
    // everything above the 32-bit limit.
    if (total >= 4611686018427387904.0) RaiseRuntimeError(kErrorChannelOrAlloc);
    plan.total = static_cast<int64_t>(total);

    for (int d = 0; d < 4; ++d) plan.sizes[d] = NumberToInt(given[d]);
    // The count is the last nonzero size, so DIM(3, 0, 2) has three dimensions.
    plan.dimensionCount = plan.sizes[3] != 0   ? 4
                          : plan.sizes[2] != 0 ? 3
                          : plan.sizes[1] != 0 ? 2
                          : plan.sizes[0] != 0 ? 1
                                               : 0;

    // A dimension of size 0 (or below) inside the shape still takes one
    // index, so it steps as a size of 1: distinct elements never share
    // storage. Dimensions beyond the shape give 0.
    int64_t stride = plan.sizes[0];
    plan.strides[0] = static_cast<int32_t>(stride);
    for (int d = 1; d < 3; ++d) {
        int64_t factor = plan.sizes[d];
        if (d < plan.dimensionCount && factor < 1) factor = 1;
        stride *= factor;
        plan.strides[d] = static_cast<int32_t>(stride);
    }
    return plan;
}

int32_t CapacityFor(int64_t total, int32_t granule) {
    // With a granule of 64, a total of 50 gives 64 and a total of 64 gives 128, so there is always
    // at least one spare granule.
    int64_t capacity = total / granule * granule + granule;
    if (capacity > INT32_MAX) RaiseRuntimeError(kErrorChannelOrAlloc);
    return static_cast<int32_t>(capacity);
}

void ApplyShape(ArrayShape& shape, const DimPlan& plan) {
    shape.dimensionCount = plan.dimensionCount;
    shape.size0 = plan.sizes[0];
    shape.size1 = plan.sizes[1];
    shape.size2 = plan.sizes[2];
    shape.size3 = plan.sizes[3];
    shape.stride1 = plan.strides[0];
    shape.stride2 = plan.strides[1];
    shape.stride3 = plan.strides[2];
}

void CheckIndices(bool hasStorage, const ArrayShape& shape, int i, int j, int k, int l) {
    if (!hasStorage || !shape.Contains(i, j, k, l)) RaiseRuntimeError(kErrorIndex);
}
