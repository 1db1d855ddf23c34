#include "gl/LookAtMatrix.h"

#include "gl/FixedTrig.h"

namespace {

int64_t Magnitude(int64_t x) {
    return x < 0 ? -x : x;
}

}  // namespace

void NormaliseFixedVector(const int64_t v[3], int32_t out[3]) {
    int64_t x = v[0], y = v[1], z = v[2];
    // Components below 2^30 keep the sum of the squares inside 64 bits.
    while (Magnitude(x) >= (int64_t{1} << 30) || Magnitude(y) >= (int64_t{1} << 30) ||
           Magnitude(z) >= (int64_t{1} << 30)) {
        x >>= 1;
        y >>= 1;
        z >>= 1;
    }
    int64_t squared = x * x + y * y + z * z;
    if ((squared >> 16) > INT32_MAX) {
        // Too long for the 16.16 squared length: halve the vector down to a
        // length below 2.0, where the inverse root is exact to a few parts
        // in 10^5 and the components still carry 17 significant bits.
        while ((squared >> 16) >= (int64_t{1} << 18)) {
            x >>= 1;
            y >>= 1;
            z >>= 1;
            squared = x * x + y * y + z * z;
        }
    }
    const int32_t k = FixedInvSqrt(static_cast<int32_t>(squared >> 16));
    out[0] = FixedFromWide(x * k);
    out[1] = FixedFromWide(y * k);
    out[2] = FixedFromWide(z * k);
}

FixedMatrix MakeLookAtMatrix(const int32_t eye[3], const int32_t centre[3], const int32_t up[3]) {
    const int64_t forward[3] = {int64_t{centre[0]} - eye[0], int64_t{centre[1]} - eye[1],
                                int64_t{centre[2]} - eye[2]};
    int32_t f[3];
    NormaliseFixedVector(forward, f);

    // side = f x up, each component kept whole in 64 bits (up may be long)
    const int64_t side[3] = {(int64_t{f[1]} * up[2] - int64_t{f[2]} * up[1]) >> 16,
                             (int64_t{f[2]} * up[0] - int64_t{f[0]} * up[2]) >> 16,
                             (int64_t{f[0]} * up[1] - int64_t{f[1]} * up[0]) >> 16};
    int32_t s[3];
    NormaliseFixedVector(side, s);

    // u = s x f: both are unit vectors, so the 32-bit results cannot wrap.
    const int32_t u[3] = {FixedFromWide(int64_t{s[1]} * f[2] - int64_t{s[2]} * f[1]),
                          FixedFromWide(int64_t{s[2]} * f[0] - int64_t{s[0]} * f[2]),
                          FixedFromWide(int64_t{s[0]} * f[1] - int64_t{s[1]} * f[0])};

    const int32_t rows[3][3] = {{s[0], s[1], s[2]}, {u[0], u[1], u[2]}, {-f[0], -f[1], -f[2]}};
    FixedMatrix view{};
    for (int i = 0; i < 3; ++i) {
        view[4 * i + 0] = rows[i][0];
        view[4 * i + 1] = rows[i][1];
        view[4 * i + 2] = rows[i][2];
        // Column 3 of R x T: the row dotted with -eye, the negation in 64 bits.
        // The sum is kept modulo 2^64, which leaves bits 16 to 47 exact.
        uint64_t sum = 0;
        for (int k = 0; k < 3; ++k) sum += static_cast<uint64_t>(int64_t{rows[i][k]} * -int64_t{eye[k]});
        view[4 * i + 3] = static_cast<int32_t>(static_cast<uint32_t>(sum >> 16));
    }
    view[15] = kFixedOne;
    return view;
}
