// The 3D commands take the program's numbers (doubles) and hand the scene
// floats.
#pragma once

inline float ToFloat(double value) { return static_cast<float>(value); }
