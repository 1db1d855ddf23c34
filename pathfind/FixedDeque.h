// FixedDeque: a fixed-capacity ring buffer with insertion and removal at
// any logical index.
//
// The elements in logical order (index 0 = front) sit at positions head,
// head + 1, ... modulo the capacity; the back element sits just before the
// tail. head == tail means empty when the empty flag is set and full when it
// is clear. Inserting or erasing at either end is O(1); anywhere else the
// elements on the shorter side of the index move by one place, so the head
// steps when the front part moves and the tail when the back part does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

template <typename T>
class FixedDeque {
public:
    FixedDeque() = default;
    FixedDeque(const FixedDeque&) = delete;
    FixedDeque& operator=(const FixedDeque&) = delete;
    virtual ~FixedDeque() { FreeBuffers(); }

    // Frees the old buffer and sets up an empty deque of the given capacity
    // (no buffer for capacity 0). False, with capacity 0, when the buffer
    // cannot be had.
    bool Allocate(uint32_t capacity) {
        FreeBuffers();
        if (capacity > 0) {
            buffer_ = new (std::nothrow) T[capacity];
            if (buffer_ == nullptr) return false;
            capacity_ = capacity;
        }
        return true;
    }

    void FreeBuffers() {
        delete[] buffer_;
        buffer_ = nullptr;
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
        if (index < size - index) {
            ShiftTowardFront(0, index);
            head_ = Before(head_);
        } else {
            ShiftTowardBack(index, size);
            tail_ = After(tail_);
        }
        buffer_[Position(index)] = element;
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
        // At least two elements stay.
        if (index < size - 1 - index) {
            ShiftTowardBack(0, index);
            head_ = After(head_);
        } else {
            ShiftTowardFront(index + 1, size);
            tail_ = back;
        }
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
    // The first logical index whose element fails pred, for a deque whose
    // elements pass pred up to some index and fail it from there on (the
    // size when all pass); found by bisection, like std::partition_point.
    template <typename Pred>
    uint32_t PartitionPoint(Pred pred) const {
        const uint32_t size = Size();
        if (size == 0) return 0;
        // The content lies in at most two runs: from the head up to the end
        // of the buffer, then from its start.
        const uint32_t firstRun = std::min(size, capacity_ - head_);
        const T* first = buffer_ + head_;
        if (firstRun == size || !pred(first[firstRun - 1]))
            return static_cast<uint32_t>(std::partition_point(first, first + firstRun, pred) - first);
        const T* second = std::partition_point(buffer_, buffer_ + (size - firstRun), pred);
        return firstRun + static_cast<uint32_t>(second - buffer_);
    }

    // Element at logical index i (0 .. size - 1).
    const T& At(uint32_t i) const { return buffer_[Position(i)]; }
    // Element at a buffer position (0 .. capacity - 1).
    const T& AtPosition(uint32_t position) const { return buffer_[position]; }

private:
    uint32_t Position(uint32_t index) const {
        const uint64_t position = uint64_t{head_} + index;
        return static_cast<uint32_t>(position >= capacity_ ? position - capacity_ : position);
    }
    uint32_t After(uint32_t position) const { return position + 1 == capacity_ ? 0 : position + 1; }
    uint32_t Before(uint32_t position) const { return position == 0 ? capacity_ - 1 : position - 1; }

    // Moves the elements of logical indices [first, last) one position
    // toward the front (the place before index first must be free), in
    // runs that are contiguous in the buffer at both ends.
    void ShiftTowardFront(uint32_t first, uint32_t last) {
        uint32_t from = Position(first);
        uint32_t to = Before(from);
        for (uint32_t left = last - first; left > 0;) {
            const uint32_t run = std::min(left, capacity_ - std::max(from, to));
            std::copy(buffer_ + from, buffer_ + from + run, buffer_ + to);
            from = from + run == capacity_ ? 0 : from + run;
            to = to + run == capacity_ ? 0 : to + run;
            left -= run;
        }
    }

    // Moves the elements of logical indices [first, last) one position
    // toward the back (the place after index last - 1 must be free),
    // from the last element on.
    void ShiftTowardBack(uint32_t first, uint32_t last) {
        for (uint32_t left = last - first; left > 0;) {
            const uint32_t fromEnd = Position(first + left - 1) + 1;  // one past the run's last element
            const uint32_t toEnd = fromEnd == capacity_ ? 1 : fromEnd + 1;
            const uint32_t run = std::min(left, std::min(fromEnd, toEnd));
            std::copy_backward(buffer_ + fromEnd - run, buffer_ + fromEnd, buffer_ + toEnd);
            left -= run;
        }
    }

    T* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t head_ = 0;
    uint32_t tail_ = 0;
    uint8_t empty_ = 1;
};
