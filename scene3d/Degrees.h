// The scene takes its angles in degrees and turns them into radians with
// this single-precision factor.
#pragma once

inline constexpr float kRadiansPerDegree = 0.017453292f;
