// The SDL and SDL_mixer libraries, loaded when the window or the sound first
// needs them rather than when the program starts.
//
// The two libraries bring in some eighty shared libraries (X11, PulseAudio,
// ALSA, MIDI synthesis, ...), and loading them costs a process more than
// everything else it does at start-up; most runs of the PC board (headless
// runs, most test processes) never open a window or a sound device. So the
// board defines the SDL functions the system calls itself: each looks up the
// library's own function once, loading the library on first use, and calls
// it. Functions that only ask about or end what was started (SDL_WasInit,
// SDL_QuitSubSystem, Mix_CloseAudio) load nothing: before the library is
// loaded nothing was started. When a library cannot be loaded, the functions
// fail as SDL's own do, and SDL_GetError names the cause. Before the audio
// starts, a machine without a sound device gets the dummy driver, and a
// driver named by the user that opens no device is said in one line
// (SoundDriverChoice.h).
//
// A function of either library used anywhere in the system needs its
// definition here; one missing makes the linker bring the library in at
// start-up again, and SdlLibrariesTest fails.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/pc/SoundDriverChoice.h"

namespace {

class Library {
public:
    // needs: a library this one loads, loaded through its own object first.
    constexpr Library(const char* file, Library* needs) : file_(file), needs_(needs) {}

    // Loads the library the first time; false when it cannot be loaded.
    bool Load() {
        std::call_once(loaded_, [this] {
            void* handle = nullptr;
            if (needs_ && !needs_->Load()) {
                std::snprintf(error_, sizeof error_, "%s", needs_->error_);
            } else if (!(handle = dlopen(file_, RTLD_NOW | RTLD_LOCAL))) {
                const char* why = dlerror();
                std::snprintf(error_, sizeof error_, "%s", why ? why : file_);
            }
            handle_.store(handle);
            failed_.store(handle == nullptr);
        });
        return IsLoaded();
    }

    // The library's definition of name, or null.
    void* Find(const char* name) { return Load() ? dlsym(handle_.load(), name) : nullptr; }

    bool IsLoaded() const { return handle_.load() != nullptr; }
    // Why the library could not be loaded, or null.
    const char* Error() const { return failed_.load() ? error_ : nullptr; }

private:
    const char* file_;
    Library* needs_;
    std::once_flag loaded_;
    std::atomic<void*> handle_{nullptr};
    std::atomic<bool> failed_{false};
    char error_[256] = {};
};

constinit Library g_sdl("libSDL-1.2.so.0", nullptr);
constinit Library g_mixer("libSDL_mixer-1.2.so.0", &g_sdl);

// The library's own definition of the function Self, looked up once.
template <auto Self>
decltype(Self) Real(Library& library, const char* name) {
    static const auto real = reinterpret_cast<decltype(Self)>(library.Find(name));
    return real;
}

#define SDL_REAL(function) Real<function>(g_sdl, #function)
#define MIXER_REAL(function) Real<function>(g_mixer, #function)

}  // namespace

// ---------------------------------------------------------------- SDL

int SDL_InitSubSystem(Uint32 flags) {
    if (flags & SDL_INIT_AUDIO) platform::ChooseSoundDriver();
    auto real = SDL_REAL(SDL_InitSubSystem);
    return real ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags) {
    if (g_sdl.IsLoaded()) SDL_REAL(SDL_QuitSubSystem)(flags);
}

Uint32 SDL_WasInit(Uint32 flags) { return g_sdl.IsLoaded() ? SDL_REAL(SDL_WasInit)(flags) : 0; }

char* SDL_GetError(void) {
    for (const Library* library : {&g_sdl, &g_mixer}) {
        if (library->Error()) return const_cast<char*>(library->Error());
    }
    auto real = SDL_REAL(SDL_GetError);
    return real ? real() : const_cast<char*>("");
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    auto real = SDL_REAL(SDL_SetVideoMode);
    return real ? real(width, height, bpp, flags) : nullptr;
}

SDL_Surface* SDL_GetVideoSurface(void) {
    auto real = SDL_REAL(SDL_GetVideoSurface);
    return real ? real() : nullptr;
}

void SDL_WM_SetCaption(const char* title, const char* icon) {
    if (auto real = SDL_REAL(SDL_WM_SetCaption)) real(title, icon);
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* const format, const Uint8 r, const Uint8 g, const Uint8 b) {
    auto real = SDL_REAL(SDL_MapRGB);
    return real ? real(format, r, g, b) : 0;
}

int SDL_LockSurface(SDL_Surface* surface) {
    auto real = SDL_REAL(SDL_LockSurface);
    return real ? real(surface) : -1;
}

void SDL_UnlockSurface(SDL_Surface* surface) {
    if (auto real = SDL_REAL(SDL_UnlockSurface)) real(surface);
}

void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    if (auto real = SDL_REAL(SDL_UpdateRect)) real(screen, x, y, w, h);
}

void SDL_PumpEvents(void) {
    if (auto real = SDL_REAL(SDL_PumpEvents)) real();
}

int SDL_PeepEvents(SDL_Event* events, int numevents, SDL_eventaction action, Uint32 mask) {
    auto real = SDL_REAL(SDL_PeepEvents);
    return real ? real(events, numevents, action, mask) : -1;
}

int SDL_PollEvent(SDL_Event* event) {
    auto real = SDL_REAL(SDL_PollEvent);
    return real ? real(event) : 0;
}

int SDL_PushEvent(SDL_Event* event) {
    auto real = SDL_REAL(SDL_PushEvent);
    return real ? real(event) : -1;
}

Uint8* SDL_GetKeyState(int* numkeys) {
    auto real = SDL_REAL(SDL_GetKeyState);
    if (real) return real(numkeys);
    if (numkeys) *numkeys = 0;
    return nullptr;
}

Uint8 SDL_GetMouseState(int* x, int* y) {
    if (auto real = SDL_REAL(SDL_GetMouseState)) return real(x, y);
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
}

// ---------------------------------------------------------------- SDL_mixer

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    platform::ChooseSoundDriver();
    auto real = MIXER_REAL(Mix_OpenAudio);
    const int result = real ? real(frequency, format, channels, chunksize) : -1;
    if (result != 0) platform::ReportSoundDriverFailure(SDL_GetError());
    return result;
}

void Mix_CloseAudio(void) {
    if (g_mixer.IsLoaded()) MIXER_REAL(Mix_CloseAudio)();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    auto real = MIXER_REAL(Mix_QuerySpec);
    return real ? real(frequency, format, channels) : 0;
}

int Mix_AllocateChannels(int numchans) {
    auto real = MIXER_REAL(Mix_AllocateChannels);
    return real ? real(numchans) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    auto real = MIXER_REAL(Mix_LoadWAV_RW);
    return real ? real(src, freesrc) : nullptr;
}

Mix_Music* Mix_LoadMUSType_RW(SDL_RWops* src, Mix_MusicType type, int freesrc) {
    auto real = MIXER_REAL(Mix_LoadMUSType_RW);
    return real ? real(src, type, freesrc) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (auto real = MIXER_REAL(Mix_FreeChunk)) real(chunk);
}

void Mix_FreeMusic(Mix_Music* music) {
    if (auto real = MIXER_REAL(Mix_FreeMusic)) real(music);
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    auto real = MIXER_REAL(Mix_PlayChannelTimed);
    return real ? real(channel, chunk, loops, ticks) : -1;
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
    auto real = MIXER_REAL(Mix_PlayMusic);
    return real ? real(music, loops) : -1;
}

int Mix_Volume(int channel, int volume) {
    auto real = MIXER_REAL(Mix_Volume);
    return real ? real(channel, volume) : 0;
}

int Mix_VolumeChunk(Mix_Chunk* chunk, int volume) {
    auto real = MIXER_REAL(Mix_VolumeChunk);
    return real ? real(chunk, volume) : 0;
}

int Mix_VolumeMusic(int volume) {
    auto real = MIXER_REAL(Mix_VolumeMusic);
    return real ? real(volume) : 0;
}

int Mix_HaltChannel(int channel) {
    auto real = MIXER_REAL(Mix_HaltChannel);
    return real ? real(channel) : 0;
}

int Mix_Playing(int channel) {
    auto real = MIXER_REAL(Mix_Playing);
    return real ? real(channel) : 0;
}

int Mix_PlayingMusic(void) {
    auto real = MIXER_REAL(Mix_PlayingMusic);
    return real ? real() : 0;
}
