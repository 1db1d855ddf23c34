// The language's commands that build, load and save objects. Slot numbers
// are truncated toward zero; numbers outside 0 .. 4095 do nothing (result
// 0). Without a scene object they do nothing.
#pragma once

#include "core/StringValue.h"

// Normals mode := trunc(value) remainder 3, keeping the sign (5 gives 2, -1
// gives -1); 1 and 2 smooth the normals of built objects.
void SetNormalsMode(double value);
// Starts building in the slot; the first run is a strip.
void BeginObjectCommand(double slot);
// Appends a vertex; the colour 0xBBGGRR is taken unsigned (negative gives 0,
// 2^32 and above 0xFFFFFFFF, and the four highest values are run commands).
void AddVertexCommand(double x, double y, double z, double u, double v, double colour);
// Starts a new strip run.
void StartStripCommand();
void FinishObjectCommand();
// Writes mesh 0 of the slot as a binary model under the name as given
// (matched ignoring case); 1 when written, 0 when not (an empty slot, a file
// that cannot be written).
double SaveObjectCommand(const StringValue& name, double slot);
// Resolves the name in place through the data-file resolver (the string
// holds the resolved path afterwards, or is empty), then loads the model or
// scene into the slot; 1 when loaded, else 0.
double LoadObjectCommand(StringValue& name, double slot);
