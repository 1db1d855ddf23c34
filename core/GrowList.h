// GrowList: the runtime's growable table.
//
// Reserving n reallocates whenever n is not below the capacity: to the
// minimum when n is at most the minimum, else to the next multiple of the
// step above n. Growing to n elements (appends, and tables that add elements
// in blocks) asks for at least twice the capacity whenever it has to grow, so
// reaching n elements costs O(n) copies however they arrive (a fixed step
// would copy the list once per step: quadratic time). The owner frees the
// elements (Free or the destructor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

template <typename T>
struct GrowList {
    T* data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t step = 128;
    int32_t minimum = 512;

    GrowList() = default;
    GrowList(int32_t stepSize, int32_t minimumSize) : step(stepSize), minimum(minimumSize) {}
    GrowList(const GrowList&) = delete;
    GrowList& operator=(const GrowList&) = delete;
    // Moving hands the storage over; the source is left empty (its step and
    // minimum stay).
    GrowList(GrowList&& other) noexcept : step(other.step), minimum(other.minimum) { Swap(other); }
    GrowList& operator=(GrowList&& other) noexcept {
        if (this != &other) {
            Free();
            Swap(other);
        }
        return *this;
    }
    ~GrowList() { Free(); }

    // Exchanges the storage, count and capacity (not step and minimum).
    void Swap(GrowList& other) noexcept {
        std::swap(data, other.data);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
    }

    void Reserve(int32_t n) {
        if (n < capacity) return;
        int64_t newCapacity = n <= minimum ? minimum : (int64_t{n} / step + 1) * step;
        if (newCapacity > INT32_MAX) throw std::bad_alloc();
        T* fresh = new T[static_cast<size_t>(newCapacity)];
        for (int32_t i = 0; i < count; ++i) fresh[i] = std::move(data[i]);
        delete[] data;
        data = fresh;
        capacity = static_cast<int32_t>(newCapacity);
    }

    // Makes room for n elements as growth does: nothing while n is below the
    // capacity, else a reserve of twice the capacity (or of n when that is
    // more, or when twice would not fit in an int32).
    void GrowTo(int32_t n) {
        if (n < capacity) return;
        const int64_t doubled = int64_t{capacity} * 2;
        Reserve(doubled > n && doubled <= INT32_MAX - int64_t{step} ? static_cast<int32_t>(doubled) : n);
    }

    void Append(const T& x) {
        if (IsElement(x)) {
            // x is an element of this list, which the growth may release.
            T copy;
            copy = x;
            Append(std::move(copy));
            return;
        }
        GrowForAppend();
        data[count] = x;
        ++count;
    }

    void Append(T&& x) {
        if (IsElement(x)) {
            T taken;
            taken = std::move(x);
            Append(std::move(taken));
            return;
        }
        GrowForAppend();
        data[count] = std::move(x);
        ++count;
    }

    void Free() {
        delete[] data;
        data = nullptr;
        count = 0;
        capacity = 0;
    }

    T& operator[](int32_t i) { return data[i]; }
    const T& operator[](int32_t i) const { return data[i]; }

private:
    bool IsElement(const T& x) const {
        return std::less_equal<const T*>()(data, &x) && std::less<const T*>()(&x, data + count);
    }

    void GrowForAppend() {
        if (count == INT32_MAX) throw std::bad_alloc();
        GrowTo(count + 1);
    }
};
