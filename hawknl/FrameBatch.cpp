/*
 * Clears and grows a FrameBatch's buffer; growth takes at least double the old capacity and copies
 * the frames over, so pointers from earlier Append calls no longer point into it.
 */
#include "hawknl/FrameBatch.h"

#include <algorithm>
#include <cstring>

namespace hawknl {

void FrameBatch::Clear(bool giveBackRoom) {
    size_ = 0;
    count_ = 0;
    if (giveBackRoom) {
        bytes_.reset();
        capacity_ = 0;
    }
}

void FrameBatch::Grow(size_t more) {
    size_t capacity = std::max(size_ + more, capacity_ * 2);
    std::unique_ptr<char[]> moved(new char[capacity]);
    if (size_ > 0) std::memcpy(moved.get(), bytes_.get(), size_);
    bytes_ = std::move(moved);
    capacity_ = capacity;
}

}  // namespace hawknl
