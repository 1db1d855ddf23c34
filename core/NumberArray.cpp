/*
 * Stores numbers for arrays of up to four dimensions, in an inline area for small capacities or a
 * heap block otherwise. Dim plans the shape and reallocates only when the plan asks for new
 * storage or needs more than the current capacity. It then zeroes the whole capacity and applies
 * the shape. Redim builds a fresh array, copies the overlap and takes over the fresh storage. At
 * checks the indices before every access.
 */
#include "core/NumberArray.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/NumberConversion.h"
#include "core/RuntimeError.h"

namespace {
constexpr int32_t kInlineCapacity = 16;
constexpr int32_t kNumberGranule = 8;
}  // namespace

// Starts empty through the default constructor; copying an array with no data leaves this one
// empty.
NumberArray::NumberArray(const NumberArray& other) : NumberArray() {
    if (other.data != nullptr) *this = other;
}

NumberArray::~NumberArray() { ReleaseStorage(); }

void NumberArray::ReleaseStorage() {
    // The inline area belongs to the object and is never deleted.
    if (data != nullptr && data != inlineArea) delete[] data;
    data = nullptr;
}

void NumberArray::Dim(double s0, double s1, double s2, double s3) {
    DimPlan plan = PlanDim(s0, s1, s2, s3);
    int32_t needed = CapacityFor(plan.total, kNumberGranule);
    if (plan.forceNew || needed > shape.capacity) {
        ReleaseStorage();
        shape.capacity = needed;
        if (needed <= kInlineCapacity)
            data = inlineArea;
        else
            data = new (std::nothrow) double[static_cast<size_t>(needed)];
    }
    // A failed nothrow allocation leaves data null and raises the runtime error; storage released
    // above is not restored.
    if (data == nullptr) RaiseRuntimeError(kErrorChannelOrAlloc);
    std::fill(data, data + shape.capacity, 0.0);
    ApplyShape(shape, plan);
}

void NumberArray::DimFromList(int count, const double* values) {
    Dim(count, 0, 0, 0);
    for (int i = 0; i < count; ++i) *At(i) = values[i];
}

NumberArray& NumberArray::operator=(const NumberArray& source) {
    if (&source == this) return *this;
    Dim(source.shape.size0, source.shape.size1, source.shape.size2, source.shape.size3);
    // Sizes 1..3 count as at least 1 and size0 as it is, so a size0 of 0 copies nothing; after Dim
    // both arrays have the same shape, so their layouts match.
    int64_t n = int64_t{shape.size0} * std::max(shape.size1, 1) * std::max(shape.size2, 1) *
                std::max(shape.size3, 1);
    if (n > 0 && source.data != nullptr) std::memcpy(data, source.data, static_cast<size_t>(n) * sizeof(double));
    return *this;
}

void NumberArray::Redim(double s0, double s1, double s2, double s3) {
    NumberArray fresh;
    fresh.Dim(s0, s1, s2, s3);

    double newSizes[4] = {s0, s1, s2, s3};
    for (double& s : newSizes)
        if (std::isnan(s)) s = 0.0;
    const int32_t oldSizes[4] = {shape.size0, shape.size1, shape.size2, shape.size3};
    int overlap[4];
    for (int d = 0; d < 4; ++d) overlap[d] = NumberToInt(std::min(newSizes[d], static_cast<double>(oldSizes[d])));

    // A dimension whose overlap is 0 takes index 0 only (both shapes accept
    // it); a negative overlap copies nothing. Since a zero size inside a
    // shape still steps as a size of 1, every kept element is copied.
    int count[4];
    // Example: old sizes 5,3 and new sizes 2,4 give counts 2,3 in the first two dimensions, and a
    // dimension of 0 in both gives a count of 1. Nothing is copied unless the old array has
    // dimensions and overlap[0] is positive.
    for (int d = 0; d < 4; ++d) count[d] = overlap[d] > 0 ? overlap[d] : overlap[d] == 0 ? 1 : 0;
    if (shape.dimensionCount > 0 && overlap[0] > 0) {
        for (int i = 0; i < count[0]; ++i)
            for (int j = 0; j < count[1]; ++j)
                for (int k = 0; k < count[2]; ++k)
                    for (int l = 0; l < count[3]; ++l) *fresh.At(i, j, k, l) = *At(i, j, k, l);
    }

    // When either side is inline the elements are copied, because a pointer into the fresh array's
    // inline area would not outlive that array.
    if (IsInline() || fresh.IsInline()) {
        *this = fresh;
        return;
    }
    ReleaseStorage();
    data = fresh.data;
    shape = fresh.shape;
    // Clearing fresh keeps its destructor from deleting the storage this array now owns.
    fresh.data = nullptr;
    fresh.shape = ArrayShape();
}

double* NumberArray::At(int i, int j, int k, int l) {
    CheckIndices(data != nullptr, shape, i, j, k, l);
    // The offset comes from the shape only after CheckIndices has checked the indices and that
    // data exists.
    return data + shape.Offset(i, j, k, l);
}

double NumberArray::GetBound(double n) const {
    // n picks dimension 0 to 3; any other value gives 0.
    switch (NumberToInt(n)) {
        case 0: return shape.size0;
        case 1: return shape.size1;
        case 2: return shape.size2;
        case 3: return shape.size3;
        default: return 0;
    }
}
