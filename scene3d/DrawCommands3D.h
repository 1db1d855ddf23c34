// The language's 3D draw, texture and cull commands. Slot, frame and texture
// numbers are truncated toward zero. Without a scene object they do nothing.
#pragma once

// Binds the current 3D texture, then draws frame of the slot.
void DrawObjectCommand(double slot, double frame);
// As DrawObjectCommand with the first frame: nothing is blended here.
void DrawObjectBlended(double slot, double frame, double secondFrame, double blend, double flag);
// Current 3D texture := texture (a sprite number; below 0 none), then binds
// it.
void SetTexture3D(double texture, double secondTexture);
// 0 turns culling off, a value above 0 culls back faces, anything else
// (below 0, not a number) front faces; the value is remembered.
void SetCullModeCommand(double value);
// Back to 2D drawing over the whole screen.
void Begin2DMode();
