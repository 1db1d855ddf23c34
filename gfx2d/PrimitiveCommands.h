// The language's rectangle, line and pixel commands. Positions are relative
// to the viewport's corner; colours are 0xBBGGRR numbers. Rectangles clip to
// the viewport, lines and pixels only to the screen.
#pragma once

// Filled; a negative width (height) extends left (up) from x (y) inclusive.
void DrawRect(double x, double y, double w, double h, double colour);
void DrawLine(double x1, double y1, double x2, double y2, double colour);
void SetPixel(double x, double y, double colour);
// The pixel as 0xBBGGRR (each channel's low bits 0); 0 off the screen.
double GetPixel(double x, double y);
