/*
 * Defines the service pointers; each one is null at load until it is assigned elsewhere.
 */
#include "core/Services.h"

OpenGLRainbows* g_screen = nullptr;
Gp2xInput* g_input = nullptr;
SoundDevice* g_soundDevice = nullptr;
SoundSlot* g_soundSlots = nullptr;
NetSession* g_netSession = nullptr;
Rainbows3D* g_scene3d = nullptr;
PathResolver* g_musicResolver = nullptr;
PathResolver* g_generalResolver = nullptr;
