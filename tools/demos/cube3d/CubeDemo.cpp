// A small program of the 3D commands, written as a translated game would
// write it: it builds a cube with a colour per face, saves it, loads it back,
// prints what the collision commands answer about it and draws it spinning
// until the exit combination ends it. Each answer is printed on a line of
// its own that says what was asked. It loads the runtime's default font,
// "smalfont.bmp", from beside itself, where the build puts a copy.
#include "core/DebugLine.h"
#include "core/Engine.h"
#include "core/ProgramEntry.h"
#include "core/RuntimeError.h"
#include "core/StringOperators.h"
#include "core/StringValue.h"
#include "scene3d/Command3DState.h"
#include "scene3d/DrawCommands3D.h"
#include "scene3d/ObjectCollisionCommands.h"
#include "scene3d/ObjectCommands.h"
#include "scene3d/TransformCommands.h"

namespace {

constexpr double kBuiltSlot = 1;
constexpr double kLoadedSlot = 2;

// One face of the cube: a strip of four corners whose triangles run
// clockwise seen from outside, the winding whose back faces the cull-mode
// command culls. axis 0, 1, 2 is x, y, z; side is +0.5 or -0.5.
void AddFace(int axis, double side, double colour) {
    StartStripCommand();
    const double corners[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, -0.5}, {0.5, 0.5}};
    for (const auto& corner : corners) {
        const double a = corner[0] * side * 2, b = corner[1];
        const double x = axis == 0 ? side : (axis == 1 ? b : a);
        const double y = axis == 1 ? side : (axis == 2 ? b : a);
        const double z = axis == 2 ? side : (axis == 0 ? b : a);
        AddVertexCommand(x, y, z, corner[0] + 0.5, corner[1] + 0.5, colour);
    }
}

void BuildCube() {
    SetNormalsMode(0);
    BeginObjectCommand(kBuiltSlot);
    AddFace(2, 0.5, 0x0000FF);   // front: red
    AddFace(2, -0.5, 0x00FFFF);  // back: yellow
    AddFace(0, 0.5, 0x00FF00);   // right: green
    AddFace(0, -0.5, 0xFF00FF);  // left: magenta
    AddFace(1, 0.5, 0xFF0000);   // top: blue
    AddFace(1, -0.5, 0xFFFF00);  // bottom: cyan
    FinishObjectCommand();
}

// One answer on a line of its own: what was asked, then the answer.
void Print(const char* question, double answer) {
    PrintDebugLine(StringValue("cube demo: ") + StringValue(question) + StringValue(": ") + StringValue(answer));
}
void PrintYesNo(const char* question, double answer) {
    PrintDebugLine(StringValue("cube demo: ") + StringValue(question) + StringValue(answer != 0 ? ": yes" : ": no"));
}

}  // namespace

int StartProgram(void* platform, int, const char* commandLine, int) {
    StartEngineForProgram(platform, commandLine, "CUBE3D");
    PrintDebugLine("cube demo: a cube of side 1 with a colour per face, built in object 1");
    BuildCube();
    // Writing looks for the file first, and the lookup logs its failed open
    // when there is no cube.kmd yet.
    PrintDebugLine("cube demo: saving object 1 as cube.kmd beside the program (the file lookup logs a failed open "
                   "when there is none yet)");
    PrintYesNo("object 1 saved as cube.kmd", SaveObjectCommand(StringValue("cube.kmd"), kBuiltSlot));
    StringValue name("cube.kmd");
    PrintYesNo("cube.kmd loaded back into object 2", LoadObjectCommand(name, kLoadedSlot));

    // The loaded cube where it stands after 3D mode starts: at the origin.
    Begin3DCommand(1, 100, 60);
    Print("triangles in object 2", CountObjectFacesCommand(kLoadedSlot));
    Print("ray from (0, 0, 5) along -z, distance to the cube ahead",
          ObjectRayCommand(kLoadedSlot, 0, 0, 0, 5, 0, 0, -1));
    Print("ray from (0, 0, 5) along +z, nothing ahead, so minus the distance behind",
          ObjectRayCommand(kLoadedSlot, 0, 0, 0, 5, 0, 0, 1));
    PrintYesNo("sphere of radius 1 at (0, 0, 1.4) touches the cube", ObjectSphereCommand(kLoadedSlot, 0, 1, 0, 0, 1.4));
    PrintYesNo("sphere of radius 1 at (0, 0, 3) touches the cube", ObjectSphereCommand(kLoadedSlot, 0, 1, 0, 0, 3));
    PrintYesNo("box of side 1 at (0.9, 0, 0) touches the cube", ObjectBoxCommand(kLoadedSlot, 0, 0.9, 0, 0, 1, 1));
    PrintYesNo("box of side 1 at (3, 0, 0) touches the cube", ObjectBoxCommand(kLoadedSlot, 0, 3, 0, 0, 1, 1));
    PrintDebugLine("cube demo: drawing object 2 spinning until the exit combination (Escape in the window)");

    for (double angle = 0;; angle += 3) {
        Begin3DCommand(1, 100, 60);
        SetCullModeCommand(1);
        SetTranslationCommand(0, 0, -3);
        AddRotationCommand(angle, 0, 1, 0);
        AddRotationCommand(30, 1, 0, 0);
        DrawObjectCommand(kLoadedSlot, 0);
        ShowFrame();
    }
}
