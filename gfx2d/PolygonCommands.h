// The language's 2D polygon commands: a polygon filled with a sprite's
// picture (or untextured for a negative sprite number), tinted per vertex,
// drawn as one triangle fan.
#pragma once

// Binds sprite n as the texture and starts an empty polygon.
void StartPolygon(double n);
// A vertex at screen pixel (x, y) with texture position (tx, ty) in the
// sprite's pixels and colour 0xBBGGRR.
void AddPolygonVertex(double x, double y, double tx, double ty, double colour);
// Draws the polygon (which stays, so a second end draws it again).
void EndPolygon();
