/*
 * Counts heap allocations per thread by catching the C allocator's entry points. Plain builds
 * define malloc, calloc, realloc and the aligned allocators to bump a thread-local counter and
 * forward to glibc's __libc_ functions. Sanitizer builds register an allocation hook instead.
 * Counting runs only while t_allocations is nonnegative: an AllocationCount sets it to 0 when made
 * and to -1 when destroyed.
 */
#include "AllocationCount.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

// The allocations on this thread, or -1 while no counter lives.
thread_local long t_allocations = -1;

void CountAllocation() {
    if (t_allocations >= 0) ++t_allocations;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
// The hook is installed during static initialization. The free hook is empty because only
// allocations are counted.
const bool g_hooked = __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { CountAllocation(); },
                                                                 [](const volatile void*) {}) != 0;
}  // namespace

#else

// glibc's allocator under its other names.
extern "C" {
void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t bytes);
void* __libc_realloc(void* block, size_t bytes);
void* __libc_memalign(size_t alignment, size_t bytes);
void __libc_free(void* block);

void* malloc(size_t bytes) {
    CountAllocation();
    return __libc_malloc(bytes);
}
void* calloc(size_t count, size_t bytes) {
    CountAllocation();
    return __libc_calloc(count, bytes);
}
void* realloc(void* block, size_t bytes) {
    CountAllocation();
    return __libc_realloc(block, bytes);
}
void* memalign(size_t alignment, size_t bytes) {
    CountAllocation();
    return __libc_memalign(alignment, bytes);
}
void* aligned_alloc(size_t alignment, size_t bytes) {
    CountAllocation();
    return __libc_memalign(alignment, bytes);
}
int posix_memalign(void** block, size_t alignment, size_t bytes) {
    CountAllocation();
    *block = __libc_memalign(alignment, bytes);
    return *block ? 0 : ENOMEM;
}
// free is forwarded uncounted, so each malloc and free pair adds exactly one to the count.
void free(void* block) { __libc_free(block); }
}

#endif

namespace soundtest {

AllocationCount::AllocationCount() {
    // A probe that the compiler cannot take away: counted once, or the
    // counter does not see this build's allocations.
    void* (*volatile allocate)(size_t) = std::malloc;
    t_allocations = 0;
    std::free(allocate(16));
    // The probe's one malloc must move the count from 0 to exactly 1; otherwise count() reports -1
    // for this build.
    sees_ = t_allocations == 1;
    t_allocations = 0;
}
AllocationCount::~AllocationCount() { t_allocations = -1; }
long AllocationCount::count() const { return sees_ ? t_allocations : -1; }

}  // namespace soundtest
