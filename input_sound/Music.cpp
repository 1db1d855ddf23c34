#include "input_sound/Music.h"

#include <cstdio>
#include <string>

#include "core/NumberConversion.h"
#include "core/StringValue.h"
#include "input_sound/SoundFile.h"

Mix_Music* g_currentMusic = nullptr;
double g_lastMusicVolume = -1.0;

namespace {

// The stream the current music reads from; the mixer reads it on its audio
// thread until the music is freed, then it is closed.
SDL_RWops* g_musicStream = nullptr;

void FreeCurrentMusic() {
    if (g_currentMusic) Mix_FreeMusic(g_currentMusic);
    g_currentMusic = nullptr;
    if (g_musicStream) SDL_RWclose(g_musicStream);
    g_musicStream = nullptr;
}

}  // namespace

StringValue& MusicPath() {
    static StringValue path;
    return path;
}

void ReleaseCurrentMusic() {
    g_lastMusicVolume = -1.0;
    FreeCurrentMusic();
}

void PlayMusicFile(const char* foundPath) {
    std::string refusal;
    if (foundPath) {
        // The mixer gets only the stream our readers built, always as WAVE
        // music, and does not close it: on a failed load its loaders have
        // closed a stream twice.
        FILE* file = std::fopen(foundPath, "rb");
        SDL_RWops* stream = nullptr;
        if (!file) {
            refusal = std::string("Couldn't open '") + foundPath + "'";
        } else {
            stream = OpenSoundFile(file, SoundUse::kMusic, refusal);
        }
        if (stream) g_currentMusic = Mix_LoadMUSType_RW(stream, MUS_WAV, 0);
        if (g_currentMusic) {
            g_musicStream = stream;
        } else if (stream) {
            SDL_RWclose(stream);
        }
    }
    if (!g_currentMusic) {
        std::puts("PLAYMUSIC:");
        std::puts(!refusal.empty() ? refusal.c_str() : SDL_GetError());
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
    FreeCurrentMusic();
    g_lastMusicVolume = -1.0;
}
