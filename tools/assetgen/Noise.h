// A small deterministic noise source (xorshift), samples in [-1, 1).
#pragma once

#include <cstdint>

namespace assetgen {

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

}  // namespace assetgen
