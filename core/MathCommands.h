// The language's math commands; angles are in degrees.
#pragma once

double SinDegrees(double degrees);
double CosDegrees(double degrees);
double TanDegrees(double degrees);
// 90 from 1 up, -90 from -1 down.
double ASinDegrees(double x);
// 0 from 1 up, 180 from -1 down.
double ACosDegrees(double x);
double ATan2Degrees(double y, double x);
// Remainder of the integer parts, with the sign of a; 0 when the integer
// part of b is 0.
double IntegerMod(double a, double b);
double AbsoluteValue(double x);
double PowerOf(double base, double exponent);
double SquareRoot(double x);
