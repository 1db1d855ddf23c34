// The frame command and the commands built on it.
#include "core/Engine.h"
#include "core/FrameClock.h"
#include "core/NumberConversion.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "core/Services.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "input_sound/Gp2xInput.h"
#include "scene3d/Rainbows3D.h"
#include "scene3d/Command3DState.h"

// The order of the steps matters. The exit check reads the joystick state that Poll has just
// refreshed, and both ways out end the program before the drawing state below is reset.
void ShowFrame() {
    g_frameClock.previous = g_frameClock.current;
    g_frameClock.current = TimeValue();

    g_input->Poll();
    g_input->newFrameFlag = 1;

    if (g_exitComboEnabled) {
        JoystickState joystick;
        g_input->GetJoystickState(&joystick, 0);
        // Buttons 7 and 8: VOL- and VOL+.
        if (joystick.buttons[7] && joystick.buttons[8]) {
            // Holding both buttons ends the program as a normal end, with error 0.
            RecordRuntimeError(kErrorNone);
            EndProgram();
        }
    }

    g_scene3d->SetSceneFlag(0);
    g_screen->PumpEvents();

    // A present result of 0 also ends the program as a normal end.
    if (g_screen->PresentFrame() == 0.0) {
        RecordRuntimeError(kErrorNone);
        EndProgram();
    }

    // After presenting, the drawing state is reset for the next frame: alpha 0, alpha factor 1,
    // background 0, a zero viewport and texture mode 0.
    g_gp2xScreen.SetAlpha(0);
    g_screen->alphaFactor = 1.0f;
    g_screen->DrawBackground(0);
    g_screen->SetViewport(0, 0, 0, 0);
    SetTextureMode(0);
}

void SetScreenMode(double width, double height, double fullScreen) {
    // Each argument is converted with NumberToInt and stored in the settings before the mode
    // change reads them.
    g_projectSettings.screenWidth = NumberToInt(width);
    g_projectSettings.screenHeight = NumberToInt(height);
    g_projectSettings.fullScreen = NumberToInt(fullScreen);
    g_screen->ChangeScreenMode(g_projectSettings.screenWidth, g_projectSettings.screenHeight, 0,
                               g_projectSettings.fullScreen);
    // Five full frames follow, and each one polls input and can end the program.
    for (int i = 0; i < 5; ++i) ShowFrame();
}

// Any nonzero n enables the exit combination, NaN included.
void SetExitComboEnabled(double n) { g_exitComboEnabled = (n != 0) ? 1 : 0; }
