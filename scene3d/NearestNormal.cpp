/*
 * Picks the packed-normal table index whose unit normal lies closest in direction to a vector, by
 * a full scan of the table.
 */
#include <cmath>

#include "scene3d/NormalTable.h"

uint8_t NearestNormal(Vec3 n) {
    const float squared = (n.x * n.x + n.y * n.y) + n.z * n.z;
    if (static_cast<double>(squared) > 1e-7) {
        const float root = std::sqrt(squared);
        if (root != 0) n = {n.x / root, n.y / root, n.z / root};
    }
    float best = 10000.0f;
    int chosen = 0;
    for (int i = 0; i < kNormalCount; ++i) {
        const Vec3 t = kNormalTable[i];
        // For a unit n this is |1 - T.n|, which is smallest for the entry most aligned with n.
        const float d = std::fabs(((n.x - t.x) * n.x + (n.y - t.y) * n.y) + (n.z - t.z) * n.z);
        if (d <= best) {
            best = d;
            if (d == 0) return static_cast<uint8_t>(i);
            chosen = i;
        }
    }
    return static_cast<uint8_t>(chosen);
}
