#include "core/ShellCommand.h"

#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"
#include "platform/Launcher.h"

double RunShellCommand(StringValue& command, double wait, double /*show*/, double& result) {
    OpenGLRainbows* screen = g_screen;
    bool wasFullScreen = screen != nullptr && screen->fullScreen != 0;
    if (screen) screen->LeaveFullScreen();
    if (wait == 0) command += " &";
    // Standard output is flushed first, so the command's output follows ours.
    result = platform::ShellCommand(command.CStr());
    if (wasFullScreen && g_screen) g_screen->EnterFullScreen();
    return 1;
}
