// Engine start-up: every service in its fixed order.
#include <cstdio>
#include <cstdlib>

#include "core/Engine.h"
#include "core/ExecutableDirectory.h"
#include "core/FrameClock.h"
#include "core/Isaac.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "core/RuntimeOption.h"
#include "core/Services.h"
#include "files/PathResolver.h"
#include "gfx2d/BackgroundCommands.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/ScreenSetupCommands.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundSlot.h"
#include "net/NetSession.h"
#include "scene3d/Rainbows3D.h"

uint8_t g_exitComboEnabled = 1;
int32_t g_platformHandle = 0;

// The exit handler's entry into the end of the program (EndProgram.cpp).
void EndProgramAtExit();

namespace {

void StartFrameClock() {
    double now = TimeValue();
    g_frameClock.current = now;
    g_frameClock.previous = now;
    g_frameClock.startOffset = now;
}

}  // namespace

int InitEngine(void* platform, int, char*, int, const char* projectName) {
    const ProjectSettings& settings = g_projectSettings;

    g_runtimeOption = 1;
    std::atexit(EndProgramAtExit);

    g_screen = new OpenGLRainbows();
    if (g_screen->OpenVideo(platform, settings.screenWidth, settings.screenHeight, 0, settings.framesPerSecond,
                            settings.screenOption, settings.fullScreen ? 1 : 0) == 0) {
        // Nothing can run without a screen: end here rather than start the
        // program without its services.
        std::puts("InitEngine: cannot open the video mode");
        EndProgram();
    }

    ProjectName = projectName;

    g_input = new Gp2xInput();
    g_soundDevice = new SoundDevice();
    g_soundSlots = new SoundSlot[kSoundSlotCount];
    g_netSession = new NetSession();
    g_scene3d = new Rainbows3D(g_screen);

    // The low 32 bits of the time value: every run deals differently, and
    // the virtual clock's fixed start keeps scripted runs repeatable.
    IsaacSeed(static_cast<uint32_t>(static_cast<int64_t>(TimeValue())));

    if (settings.fullScreen) g_screen->EnterFullScreen();
    else g_screen->LeaveFullScreen();

    g_input->Open(g_platformHandle, platform, settings.inputOption ? 1 : 0);
    g_currentFont = 0;

    StringValue directory = FindExecutableDirectory();
    ChangeDirectoryLogged(directory.CStr());

    g_musicResolver = new PathResolver();
    g_generalResolver = new PathResolver();
    // The data archive, when there is one, is appended to the executable
    // itself: both resolvers look for its trailer there.
    StringValue executable(LastExecutablePath());
    SetArchivePaths(executable, executable);

    ClearScreenAndBackground();
    StartFrameClock();
    g_screen->PresentFrame();
    g_screen->SetViewport(0, 0, 0, 0);

    double width = 0, height = 0;
    GetScreenSize(width, height);
    StringValue builtinFont("");
    LoadFont(builtinFont, 0);

    StringValue fontFile("smalfont.bmp");
    LoadFont(fontFile, 0);
    double charWidth = 0, charHeight = 0;
    GetFontSize(charWidth, charHeight);
    PrintText(StringValue("Loading..."), (width - 10 * charWidth) * 0.5, (height - charHeight) * 0.5);

    ShowFrame();
    StartFrameClock();

    g_input->pointerFlag = settings.inputOption == 0 ? 1 : 0;
    std::puts("Init OK");
    return 0;
}
