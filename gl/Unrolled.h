// Loops over a compile-time count written out as a sequence of calls: the
// per-varying steps of the pixel loops. GCC at -O2 unrolls a plain inner
// loop only after its loop optimisations, which then no longer see the
// varyings as separate induction variables (and so, for instance, do not
// turn a per-pixel multiplication of a stepped value into an addition).
#pragma once

#include <utility>

namespace swr {

// fn(0), fn(1), ..., fn(N - 1), in this order.
template <int N, typename Fn>
inline void Unrolled(Fn&& fn) {
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (fn(I), ...);
    }
    (std::make_integer_sequence<int, N>{});
}

}  // namespace swr
