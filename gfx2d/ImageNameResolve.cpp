/*
 * Resolves an image name in place through the general resolver and recounts its length; without a
 * resolver it returns false.
 */
#include "gfx2d/ImageNameResolve.h"

#include "core/StringValue.h"
#include "files/PathResolver.h"

bool ResolveImageNameInPlace(StringValue& name) {
    char* buffer = name.GetBuffer(kResolvedImageNameChars);
    const int resolved =
        g_generalResolver ? g_generalResolver->Resolve(buffer, buffer, kResolvedImageNameChars + 1) : 0;
    name.RecountLength();
    return resolved == 1;
}
