// The room a buffer reused from pass to pass keeps, and when it gives it
// back to the allocator: only after many light uses in a row. A busy buffer keeps its
// room (memory given back and taken again costs the system a fault for
// every page); a burst's room still goes back after it.
#pragma once

#include <cstddef>

class KeptBufferRoom {
public:
    // Room up to keptBytes is always kept; beyond it, a use of less than
    // 1/lightFraction of the room is light.
    constexpr KeptBufferRoom(size_t keptBytes, size_t lightFraction)
        : keptBytes_(keptBytes), lightFraction_(lightFraction) {}

    // After a use of `used` bytes of `capacity`: whether the room goes back
    // now (the 64th light use in a row).
    bool GiveBack(size_t used, size_t capacity) {
        bool light = capacity > keptBytes_ && used < capacity / lightFraction_;
        lightUses_ = light ? lightUses_ + 1 : 0;
        if (lightUses_ < kLightUsesBeforeGivingBack) return false;
        lightUses_ = 0;
        return true;
    }

private:
    static constexpr int kLightUsesBeforeGivingBack = 64;

    size_t keptBytes_;
    size_t lightFraction_;
    int lightUses_ = 0;
};
