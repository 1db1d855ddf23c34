// The process-wide service objects: one pointer each, null until InitEngine
// creates the object and null again once ShutdownRuntime has destroyed it.
#pragma once

class OpenGLRainbows;
class Gp2xInput;
class SoundDevice;
class SoundSlot;
class NetSession;
class Rainbows3D;
class PathResolver;

extern OpenGLRainbows* g_screen;         // the screen object
extern Gp2xInput* g_input;               // the input object
extern SoundDevice* g_soundDevice;       // the audio device
extern SoundSlot* g_soundSlots;          // array of 256 sound slots
extern NetSession* g_netSession;         // the network session
extern Rainbows3D* g_scene3d;            // the 3D scene object (never destroyed)
extern PathResolver* g_musicResolver;    // resolves music file names
extern PathResolver* g_generalResolver;  // resolves every other data file name
