#include "input_sound/Music.h"

#include <cstdio>

#include "core/NumberConversion.h"
#include "core/StringValue.h"
#include "input_sound/WaveLayout.h"

Mix_Music* g_currentMusic = nullptr;
double g_lastMusicVolume = -1.0;

StringValue& MusicPath() {
    static StringValue path;
    return path;
}

void ReleaseCurrentMusic() {
    g_lastMusicVolume = -1.0;
    if (g_currentMusic) Mix_FreeMusic(g_currentMusic);
    g_currentMusic = nullptr;
}

void PlayMusicFile(const char* foundPath) {
    const char* refusal = nullptr;
    if (foundPath && !HasPlayableWaveLayout(foundPath)) {
        refusal = "Bad WAV file (no format chunk before the data)";
    } else if (foundPath) {
        g_currentMusic = Mix_LoadMUS(foundPath);
    }
    if (!g_currentMusic) {
        std::puts("PLAYMUSIC:");
        std::puts(refusal ? refusal : SDL_GetError());
    } else {
        Mix_PlayMusic(g_currentMusic, -1);
        Mix_VolumeMusic(MIX_MAX_VOLUME);
    }
    g_lastMusicVolume = 1.0;
    Mix_VolumeMusic(MIX_MAX_VOLUME);
}

void SetMusicVolume(double v) {
    if (v == g_lastMusicVolume) return;
    g_lastMusicVolume = v;
    Mix_VolumeMusic(NumberToInt(v * 128.0));
}

void StopMusic() {
    if (g_currentMusic) Mix_FreeMusic(g_currentMusic);
    g_currentMusic = nullptr;
    g_lastMusicVolume = -1.0;
}
