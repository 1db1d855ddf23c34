// The language's remaining 3D commands: view values, lights, colour and
// object parameters, 3D sprites and text, the projections, depth clearing,
// debug lines and dots, the scene option and the byte table. Most reach
// operations that do nothing on this platform; they still convert every
// argument. Without a scene object they do nothing.
#pragma once

#include "core/StringValue.h"

struct NumberArray;

void SetViewValuesCommand(double a, double b);
void SetObjectParameterCommand(double n, double value);
void SetLightSourceCommand(double id, double colour, double p1, double p2, double p3, double p4, double p5, double p6,
                           double p7);
void SetColourTripleCommand(double a, double b, double c);
// Draws nothing here; culling is front faces during the call, then back to
// the remembered cull value. The sprite number passes as its low 16 bits,
// signed.
void DrawSprite3DCommand(double sprite, double x, double y, double z, double size);
void SetColourParameterCommand(double colour, double mode, double a, double b);
// No projection on this platform: the outputs keep what the caller had.
void WorldToScreenCommand(double x, double y, double z, double& screenX, double& screenY, double& depth);
void ScreenToWorldCommand(double screenX, double screenY, double depth, double& x, double& y, double& z);
void PrintText3DCommand(const StringValue& text, double x, double y, double z, double w);
// Every depth value := 0xFFFF.
void ClearDepthCommand();
// Keeps the line (or dot) as the last debug line (or dot); width and size
// below 1 pass as 1, above 4 as 512. Nothing is drawn here.
void DrawLine3DCommand(double x1, double y1, double z1, double x2, double y2, double z2, double width, double colour);
void DrawDot3DCommand(double x, double y, double z, double size, double colour);
// The scene option byte: 1 for any number but 0.0 (NaN included).
void SetSceneOption(double value);
// Bytes = the low 8 bits of (element x 255) taken unsigned, for the first
// size0 elements; an array whose first size is 0 is runtime error 9.
void SetByteTableFromArray(NumberArray& values);
void NoOpCommand3D();
double TwoTextStubCommand3D(double n, const StringValue& a, const StringValue& b);
StringValue EchoTextCommand3D(const StringValue& text);

// The last debug line (start, end) and dot, as the debug commands keep them.
struct DebugShapes3D {
    float line[6];
    float dot[3];
};
extern DebugShapes3D g_debugShapes3D;
