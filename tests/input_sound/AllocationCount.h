// Counts the heap allocations made on the calling thread while a counter
// lives: every malloc, calloc, realloc and aligned allocation, whoever makes
// it (our code, libsoxr, libmpg123, the C library), and so every operator
// new. In the plain build the test program itself defines the C
// allocator's entry points, forwarding them to glibc's own; under the
// sanitizers, whose run-time library defines them, it installs that
// library's allocation hook. One counter at a time per thread.
#pragma once

namespace soundtest {

class AllocationCount {
public:
    AllocationCount();  // counting starts at 0
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // The allocations made on this thread since the counter was made; -1
    // when the counter does not see allocations at all (it checks when made).
    long count() const;

private:
    bool sees_ = false;
};

}  // namespace soundtest
