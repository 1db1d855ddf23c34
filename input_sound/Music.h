// Stand-in until the real service lands.
// The music that plays, and the last music volume.
#pragma once

#include <SDL_mixer.h>

// Null when no music is loaded.
extern Mix_Music* g_currentMusic;
// -1.0 at start and whenever music is stopped or started anew.
extern double g_lastMusicVolume;
