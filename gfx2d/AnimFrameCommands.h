// The language's animation-frame drawing commands. Frame k of sprite n is
// the k-th cell of the sprite's frame size, row by row (the frame size is
// set when the sprite is loaded as an animation). Sprite numbers outside
// 0 ... 65535 are ignored.
#pragma once

void DrawAnimFrame(double n, double k, double x, double y);
// As one textured quad through the GL front end, rotated by angle degrees
// and zoomed about the frame's centre.
void DrawAnimFrameRotoZoom(double n, double k, double x, double y, double angle, double zoom);
// As one textured quad stretched over w x h from (x, y).
void DrawAnimFrameStretched(double n, double k, double x, double y, double w, double h);
