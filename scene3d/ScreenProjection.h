// Projection between world and screen coordinates. This platform has none:
// both always fail and the projection commands leave their outputs alone.
#pragma once

struct ProjectedPoint {
    int ok;  // 0: no projection; the coordinates are not set
    float a, b, c;
};

// World (x, y, z) to screen x, y and depth: always {0}.
ProjectedPoint ProjectToScreen(float x, float y, float z);
// Screen x, y and depth to world x, y, z: always {0}.
ProjectedPoint UnprojectFromScreen(float screenX, float screenY, float depth);
