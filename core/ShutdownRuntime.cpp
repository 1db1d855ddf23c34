// Releases the services in their fixed order.
#include <cstdio>

#include "core/RuntimeError.h"
#include "core/Services.h"
#include "files/PathResolver.h"
#include "gfx2d/OpenGLRainbows.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/Music.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundSlot.h"
#include "net/NetSession.h"

void ShutdownRuntime() {
    std::puts("shutdown");
    std::fflush(stdout);

    StopMusic();

    delete g_screen;
    g_screen = nullptr;

    delete g_input;
    g_input = nullptr;

    // Array delete destroys the slots from the last to the first.
    delete[] g_soundSlots;
    g_soundSlots = nullptr;

    delete g_soundDevice;
    g_soundDevice = nullptr;

    if (g_netSession) {
        g_netSession->EndAtShutdown();
        delete g_netSession;
        g_netSession = nullptr;
    }

    delete g_musicResolver;
    g_musicResolver = nullptr;
    delete g_generalResolver;
    g_generalResolver = nullptr;

    // The 3D scene object lives until the process ends.
}
