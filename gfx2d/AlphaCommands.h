// The language's alpha command: the display's alpha mode and the screen
// object's alpha factor. The mode lasts until the next frame is presented.
#pragma once

// a = 0: opaque drawing, factor 1.0. Otherwise the mode a x 255 (truncated,
// taken as a 16-bit number) but at least 1 for a > 0 and at most -1 for
// a < 0; positive modes add light, negative ones blend. The factor is |a|,
// or 1.0 above 1.0.
void SetAlphaMode(double a);

// The same for a single-precision a (the background cross-fade's steps).
void ApplyAlphaMode(float a);
