// Stand-in until the real service lands.
#include "input_sound/Music.h"

Mix_Music* g_currentMusic = nullptr;
double g_lastMusicVolume = -1.0;
