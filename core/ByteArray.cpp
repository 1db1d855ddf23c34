/*
 * A byte array whose storage grows in 64-byte granules and is reused by a later Dim when big
 * enough.
 */
#include "core/ByteArray.h"

#include <cstring>
#include <new>

#include "core/RuntimeError.h"

namespace {
constexpr int32_t kByteGranule = 64;
}  // namespace

ByteArray::~ByteArray() { delete[] data; }

void ByteArray::Dim(double s0, double s1, double s2, double s3) {
    DimPlan plan = PlanDim(s0, s1, s2, s3);
    int32_t needed = CapacityFor(plan.total, kByteGranule);
    // Reused storage is zeroed only up to the new capacity.
    if (plan.forceNew || shape.capacity < needed) {
        shape.capacity = needed;
        delete[] data;
        data = new (std::nothrow) uint8_t[static_cast<size_t>(needed)]();
    } else {
        std::memset(data, 0, static_cast<size_t>(needed));
    }
    // This also catches a failed nothrow allocation, and it raises before the new shape is stored.
    if (data == nullptr) RaiseRuntimeError(kErrorChannelOrAlloc);
    ApplyShape(shape, plan);
}

uint8_t* ByteArray::At(int i, int j, int k, int l) {
    CheckIndices(data != nullptr, shape, i, j, k, l);
    return data + shape.Offset(i, j, k, l);
}
