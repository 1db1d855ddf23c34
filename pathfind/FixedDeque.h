// FixedDeque: a fixed-capacity ring buffer with insertion and removal at
// any logical index.
//
// The elements in logical order (index 0 = front) sit at positions head,
// head + 1, ... modulo the capacity; the back element sits just before the
// tail. head == tail means empty when the empty flag is set and full when it
// is clear. Inserting or erasing at either end is O(1); anywhere else the
// content is copied once into the spare buffer, the buffers swap and the
// head goes back to 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

template <typename T>
class FixedDeque {
public:
    FixedDeque() = default;
    FixedDeque(const FixedDeque&) = delete;
    FixedDeque& operator=(const FixedDeque&) = delete;
    virtual ~FixedDeque() { FreeBuffers(); }

    // Frees the old buffers and sets up an empty deque of the given
    // capacity with a buffer and a spare buffer (none for capacity 0).
    // False, with capacity 0, when the buffers cannot be had.
    bool Allocate(uint32_t capacity) {
        FreeBuffers();
        if (capacity > 0) {
            T* buffer = new (std::nothrow) T[capacity];
            T* spare = new (std::nothrow) T[capacity];
            if (buffer == nullptr || spare == nullptr) {
                delete[] buffer;
                delete[] spare;
                return false;
            }
            buffer_ = buffer;
            spare_ = spare;
            capacity_ = capacity;
        }
        return true;
    }

    void FreeBuffers() {
        delete[] buffer_;
        delete[] spare_;
        buffer_ = nullptr;
        spare_ = nullptr;
        capacity_ = 0;
        Clear();
    }

    // Empties the deque: head 0, tail 0, empty flag set.
    void Clear() {
        head_ = 0;
        tail_ = 0;
        empty_ = 1;
    }

    // Inserts element so that it gets logical index index (0 .. size).
    // False when the deque is full, has no capacity or index is beyond the
    // size.
    bool Insert(uint32_t index, const T& element) {
        const uint32_t size = Size();
        if (capacity_ == 0 || index > size) return false;
        const uint32_t position = Position(index);
        if (position == tail_) {
            if (IsFull()) return false;
            buffer_[tail_] = element;
            tail_ = tail_ + 1 == capacity_ ? 0 : tail_ + 1;
            empty_ = 0;
            return true;
        }
        if (position == head_) {
            head_ = head_ == 0 ? capacity_ - 1 : head_ - 1;
            buffer_[head_] = element;
            empty_ = 0;
            return true;
        }
        if (IsFull() || IsEmpty()) return false;
        uint32_t j = 0;
        for (uint32_t i = 0; i < size; ++i) {
            if (i == index) spare_[j++] = element;
            spare_[j++] = buffer_[Position(i)];
        }
        std::swap(buffer_, spare_);
        head_ = 0;
        tail_ = size + 1 == capacity_ ? 0 : size + 1;
        empty_ = 0;
        return true;
    }

    // Removes the element at logical index index (0 .. size - 1); false
    // when there is no such element.
    bool Erase(uint32_t index) {
        const uint32_t size = Size();
        if (index >= size) return false;
        const uint32_t position = Position(index);
        const uint32_t back = tail_ == 0 ? capacity_ - 1 : tail_ - 1;
        if (position == back) {
            tail_ = back;
            empty_ = head_ == tail_;
            return true;
        }
        if (position == head_) {
            head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
            empty_ = head_ == tail_;
            return true;
        }
        uint32_t j = 0;
        for (uint32_t i = 0; i < size; ++i)
            if (i != index) spare_[j++] = buffer_[Position(i)];
        std::swap(buffer_, spare_);
        head_ = 0;
        tail_ = size - 1;
        empty_ = tail_ == 0;
        return true;
    }

    // Stores element at the tail; false when full or without capacity.
    bool PushBack(const T& element) {
        if (capacity_ == 0 || IsFull()) return false;
        buffer_[tail_] = element;
        tail_ = tail_ + 1 == capacity_ ? 0 : tail_ + 1;
        empty_ = 0;
        return true;
    }

    // Takes the back element off into out; false when empty.
    bool PopBack(T& out) {
        if (IsEmpty()) return false;
        tail_ = tail_ == 0 ? capacity_ - 1 : tail_ - 1;
        out = buffer_[tail_];
        empty_ = head_ == tail_;
        return true;
    }

    uint32_t Size() const {
        if (empty_) return 0;
        if (head_ < tail_) return tail_ - head_;
        return tail_ + capacity_ - head_;
    }
    bool IsEmpty() const { return empty_ != 0; }
    bool IsFull() const { return !empty_ && head_ == tail_; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t Head() const { return head_; }
    uint32_t Tail() const { return tail_; }
    // Element at logical index i (0 .. size - 1).
    const T& At(uint32_t i) const { return buffer_[Position(i)]; }
    // Element at a buffer position (0 .. capacity - 1).
    const T& AtPosition(uint32_t position) const { return buffer_[position]; }

private:
    uint32_t Position(uint32_t index) const {
        const uint64_t position = uint64_t{head_} + index;
        return static_cast<uint32_t>(position >= capacity_ ? position - capacity_ : position);
    }

    T* buffer_ = nullptr;
    T* spare_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t head_ = 0;
    uint32_t tail_ = 0;
    uint8_t empty_ = 1;
};
