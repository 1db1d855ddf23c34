/*
 * Passes the language's number and string arguments on to the scene object's building, loading and
 * saving calls, truncating numbers to integers and doing nothing when the scene object is absent.
 */
#include "scene3d/ObjectCommands.h"

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "files/PathResolver.h"
#include "scene3d/Rainbows3D.h"

void SetNormalsMode(double value) {
    if (g_scene3d) g_scene3d->normalsMode = NumberToInt(value) % 3;
}

void BeginObjectCommand(double slot) {
    if (g_scene3d) g_scene3d->BeginObject(NumberToInt(slot), 1);
}

void AddVertexCommand(double x, double y, double z, double u, double v, double colour) {
    if (g_scene3d == nullptr) return;
    g_scene3d->AddVertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(u),
                         static_cast<float>(v), NumberToUnsigned(colour));
}

void StartStripCommand() {
    if (g_scene3d) g_scene3d->AddSeparator(1);
}

void FinishObjectCommand() {
    if (g_scene3d) g_scene3d->FinishObject();
}

double SaveObjectCommand(const StringValue& name, double slot) {
    if (g_scene3d == nullptr) return 0;
    return g_scene3d->SaveObject(name.CStr(), NumberToInt(slot));
}

double LoadObjectCommand(StringValue& name, double slot) {
    if (g_scene3d == nullptr) return 0;
    if (g_generalResolver != nullptr) {
        // The string's own buffer, made 1024 bytes long, is resolved in place; a failed resolve
        // empties the name.
        char* buffer = name.GetBuffer(1024);
        if (g_generalResolver->Resolve(buffer, buffer, 1024) != 1) {
            name = "";
            return 0;
        }
        // The buffer was written directly, so the stored length must be recounted before CStr is
        // used.
        name.RecountLength();
    }
    return g_scene3d->LoadObject(name.CStr(), NumberToInt(slot));
}
