/*
 * Wraps the C math library for the language: trigonometry converts degrees to radians and back.
 * The inverse sine and cosine clamp their input instead of returning NaN outside -1..1.
 */
#include "core/MathCommands.h"

#include <cmath>

#include "core/NumberConversion.h"

namespace {
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
}  // namespace

double SinDegrees(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
double CosDegrees(double degrees) { return std::cos(degrees * kRadiansPerDegree); }
double TanDegrees(double degrees) { return std::tan(degrees * kRadiansPerDegree); }

double ASinDegrees(double x) {
    // Example: 0.5 gives 30 and 1.2 gives 90.
    if (x >= 1.0) return 90.0;
    if (x <= -1.0) return -90.0;
    return std::asin(x) * kDegreesPerRadian;
}

double ACosDegrees(double x) {
    if (x >= 1.0) return 0.0;
    if (x <= -1.0) return 180.0;
    return std::acos(x) * kDegreesPerRadian;
}

double ATan2Degrees(double y, double x) { return std::atan2(y, x) * kDegreesPerRadian; }

double IntegerMod(double a, double b) {
    // Both zero tests are needed: b = 0.5 is not 0, yet its integer part is.
    if (b == 0.0) return 0.0;
    int32_t ia = NumberToInt(a);
    int32_t ib = NumberToInt(b);
    if (ib == 0) return 0.0;
    // INT_MIN % -1 overflows; the remainder is 0.
    if (ib == -1) return 0.0;
    // The remainder keeps the sign of a: -7 mod 3 is -1, and 7 mod -3 is 1.
    return ia % ib;
}

double AbsoluteValue(double x) { return x < 0.0 ? -x : x; }
double PowerOf(double base, double exponent) { return std::pow(base, exponent); }
double SquareRoot(double x) { return std::sqrt(x); }
