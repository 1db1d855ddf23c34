// The header shared by number, string and byte arrays: strides, sizes,
// dimension count and capacity, and the DIM arithmetic on it.
#pragma once

#include <cstdint>

struct ArrayShape {
    int32_t stride1 = 0;
    int32_t stride2 = 0;
    int32_t stride3 = 0;
    int32_t size0 = 0;
    int32_t size1 = 0;
    int32_t size2 = 0;
    int32_t size3 = 0;
    int32_t dimensionCount = 0;
    int32_t capacity = 0;

    // The index checks of an element access: each index inside its
    // dimension; a dimension of size 0 takes only index 0.
    bool Contains(int i, int j, int k, int l) const;
    int64_t Offset(int i, int j, int k, int l) const {
        return int64_t{i} + int64_t{j} * stride1 + int64_t{k} * stride2 + int64_t{l} * stride3;
    }
};

// What a DIM asks for, worked out from its four sizes.
struct DimPlan {
    int64_t total = 0;      // elements the shape needs
    bool forceNew = false;  // a first size below 1 always takes new storage
    int32_t sizes[4] = {0, 0, 0, 0};
    int32_t dimensionCount = 0;
    int32_t strides[3] = {0, 0, 0};
};

// Works out a DIM. A total that no capacity could hold is runtime error 7.
DimPlan PlanDim(double s0, double s1, double s2, double s3);

// total / granule * granule + granule, the next multiple above the total;
// runtime error 7 when that does not fit a 32-bit capacity.
int32_t CapacityFor(int64_t total, int32_t granule);

// Stores sizes, dimension count and strides (not the capacity).
void ApplyShape(ArrayShape& shape, const DimPlan& plan);

// Runtime error 9 unless the shape holds storage and contains the indices.
void CheckIndices(bool hasStorage, const ArrayShape& shape, int i, int j, int k, int l);
