/*
 * Both projections report failure with every field zero.
 */
#include "scene3d/ScreenProjection.h"

ProjectedPoint ProjectToScreen(float, float, float) { return {0, 0, 0, 0}; }

ProjectedPoint UnprojectFromScreen(float, float, float) { return {0, 0, 0, 0}; }
