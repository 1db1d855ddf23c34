#include "input_sound/SoundFileCommands.h"

#include "core/Services.h"
#include "core/StringValue.h"
#include "files/FileLookup.h"
#include "files/PathResolver.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"

namespace {

// Room for a resolved path: the resolvers write up to this many bytes.
constexpr uint32_t kPathRoom = 1024;

}  // namespace

void LoadSoundEffect(const StringValue& name, double s, double extra) {
    // Resolved in a copy with room for every path the resolver writes; the
    // caller's string is left as it is.
    StringValue path = name;
    char* buffer = path.GetBuffer(kPathRoom);
    g_generalResolver->Resolve(buffer, buffer, kPathRoom);
    path.RecountLength();

    StringValue found;
    char* foundBuffer = found.GetBuffer(kPathRoom);
    bool haveFound = GetNoCaseName4Input(path.CStr(), foundBuffer) == 1;
    found.RecountLength();

    LoadSoundEffectFile(haveFound ? found.CStr() : path.CStr(), s, extra);
}

void PLAYMUSIC(const StringValue& name) {
    ReleaseCurrentMusic();

    StringValue& path = MusicPath();
    path = name;
    char* buffer = path.GetBuffer(kPathRoom);
    int resolved = g_musicResolver->Resolve(buffer, buffer, kPathRoom);
    path.RecountLength();
    if (!resolved) return;  // the old music is already gone

    StringValue found;
    char* foundBuffer = found.GetBuffer(kPathRoom);
    bool haveFound = GetNoCaseName4Input(path.CStr(), foundBuffer) == 1;
    found.RecountLength();
    PlayMusicFile(haveFound ? found.CStr() : nullptr);
}
