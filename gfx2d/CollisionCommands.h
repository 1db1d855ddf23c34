// The language's collision commands: boxes, and pixel-exact sprites and
// animation frames. Results are 1.0 or 0.0; sprite numbers outside
// 0 ... 65535 never collide.
#pragma once

// Each box covers the closed interval from min(p, p + size) to
// max(p, p + size) on each axis; touching edges collide.
double BoxCollision(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2);
double SpritesCollide(double na, double x1, double y1, double nb, double x2, double y2);
double AnimFramesCollide(double na, double ka, double x1, double y1, double nb, double kb, double x2, double y2);
