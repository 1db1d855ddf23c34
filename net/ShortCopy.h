// Copies the bytes of one message, a few dozen to a packet's worth, with
// the C library's copy: for such sizes it is several times faster than the
// string move the compiler inlines when it knows the size is bounded.
#pragma once

#include <cstddef>
#include <cstring>

inline void ShortCopy(void* to, const void* from, size_t n) {
    asm("" : "+r"(n));  // hides the bound, so the copy stays a call
    std::memcpy(to, from, n);
}
