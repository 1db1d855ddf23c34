// Music: one piece at a time, looping forever.
#pragma once

#include <SDL/SDL_mixer.h>

class StringValue;

// The music loaded now, or null.
extern Mix_Music* g_currentMusic;
// The last volume set: -1.0 at start and whenever music stops or starts
// anew, 1.0 after music starts.
extern double g_lastMusicVolume;

// The name of the last music requested, built on first use and destroyed at
// process exit.
StringValue& MusicPath();

// First step of the music command: last volume -1.0, the current music freed.
void ReleaseCurrentMusic();
// The rest of the music command, once the name resolved: loads foundPath
// (null when the case-insensitive lookup found nothing) through
// input_sound/SoundFile.h and loops it; on failure prints "PLAYMUSIC:" and
// why the file was refused before the mixer saw it ("Couldn't open
// '<path>'" when it cannot be opened), or the mixer's error.
// Either way the last volume becomes 1.0 and the music volume full.
void PlayMusicFile(const char* foundPath);
// Sets the music volume (0..1) when it differs from the last one set.
void SetMusicVolume(double v);
// Frees the current music (stopping it) and the stream it played from, and
// sets the last volume to -1.0; shutdown ends the music this way too.
void StopMusic();
