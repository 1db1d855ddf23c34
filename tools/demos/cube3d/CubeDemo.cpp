// A small program of the 3D commands, written as a translated game would
// write it: it builds a cube with a colour per face, saves it, loads it back,
// prints what the collision commands answer about it and draws it spinning
// until the exit combination ends it.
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

void Print(const char* label, double value) { PrintDebugLine(StringValue(label) + StringValue(value)); }

}  // namespace

int StartProgram(void* platform, int, const char* commandLine, int) {
    StartEngineForProgram(platform, commandLine, "CUBE3D");
    BuildCube();
    Print("saved ", SaveObjectCommand(StringValue("cube.kmd"), kBuiltSlot));
    StringValue name("cube.kmd");
    Print("loaded ", LoadObjectCommand(name, kLoadedSlot));

    // The loaded cube where it stands after 3D mode starts: at the origin.
    Begin3DCommand(1, 100, 60);
    Print("faces ", CountObjectFacesCommand(kLoadedSlot));
    Print("ray ", ObjectRayCommand(kLoadedSlot, 0, 0, 0, 5, 0, 0, -1));
    Print("ray behind ", ObjectRayCommand(kLoadedSlot, 0, 0, 0, 5, 0, 0, 1));
    Print("sphere touching ", ObjectSphereCommand(kLoadedSlot, 0, 1, 0, 0, 1.4));
    Print("sphere apart ", ObjectSphereCommand(kLoadedSlot, 0, 1, 0, 0, 3));
    Print("box touching ", ObjectBoxCommand(kLoadedSlot, 0, 0.9, 0, 0, 1, 1));
    Print("box apart ", ObjectBoxCommand(kLoadedSlot, 0, 3, 0, 0, 1, 1));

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
