/*
 * Loads a scene file into one object slot. The file is read as INI, and SceneSection indexes its
 * textures and objects sections; the counts found there size the slot's texture ids and meshes.
 * Each listed texture is resolved against the scene's folder, decoded and then dropped. Each
 * listed model is resolved and loaded into its mesh, then given its two texture numbers before
 * PrepareForScene. GetSceneValue is a separate lookup that scans a section directly instead of
 * using the index.
 */
#include "scene3d/SceneFile.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "files/IniStore.h"
#include "files/PathResolver.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/Surface16.h"
#include "scene3d/ObjectSlot.h"

namespace {

// One section of the scene with its keys indexed (lower case, first of a
// repeated key): the scene's lookups stay cheap however many objects it has.
class SceneSection {
public:
    SceneSection(IniStore& store, const char* name) {
        const IniSection* section = store.FindSection(name);
        if (section == nullptr) return;
        // emplace keeps an existing key, so the first of a repeated key wins; the map holds
        // pointers into store, which must outlive the section, as in LoadScene where store is
        // declared first.
        for (int32_t i = 0; i < section->pairs.count; ++i)
            values_.emplace(Lower(section->pairs[i].key.CStr()), &section->pairs[i].value);
    }
    // The value of key, or null when the section has none.
    const StringValue* Find(const std::string& key) const {
        auto found = values_.find(Lower(key.c_str()));
        return found == values_.end() ? nullptr : found->second;
    }
    // The key's value as a number, truncated; 0 when missing.
    int32_t Number(const std::string& key) const {
        const StringValue* value = Find(key);
        return value == nullptr ? 0 : NumberToInt(value->ToNumber());
    }

private:
    static std::string Lower(const char* text) {
        std::string s(text);
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    std::unordered_map<std::string, const StringValue*> values_;
};

// folder + file resolved to a readable path; empty when it cannot be found.
std::string Resolve(const std::string& folder, const StringValue& file) {
    const std::string full = folder + file.CStr();
    if (g_generalResolver == nullptr) return full;
    char path[1024] = {};
    // A path of 1024 characters or more, or any resolver result but 1, gives the empty string.
    if (full.size() >= sizeof path || g_generalResolver->Resolve(full.c_str(), path, sizeof path) != 1) return "";
    return path;
}

// Decodes a texture image and drops it: nothing of it stays.
void DecodeTexture(const std::string& path, int32_t keyColour) {
    RgbaImage picture;
    // BMP is tried first, and PNG only when that returns 0.
    if (picture.LoadBmp(path.c_str(), keyColour) == 0 && picture.LoadPng(path.c_str(), keyColour) == 0) return;
    Surface16 surface;
    surface.FromRgba(picture, keyColour, nullptr);
}

}  // namespace

int LoadScene(const char* name, ObjectSlot& slot, int32_t keyColour) {
    // Both flags are set before the file is read, so they hold even when the file is missing or
    // the counts are too large.
    slot.scene = 1;
    slot.used = 1;
    IniStore store;
    StringValue fileName(name);
    store.Load(fileName);
    const SceneSection textures(store, "textures");
    const SceneSection objects(store, "objects");
    int32_t textureCount = textures.Number("count");
    int32_t objectCount = objects.Number("count");
    if (textureCount < 0) textureCount = 0;
    if (objectCount < 0) objectCount = 0;
    if (textureCount > kMaxSceneEntries || objectCount > kMaxSceneEntries) {
        std::printf("LoadScene: too many textures or objects in %s\n", name);
        return 1;
    }

    slot.textureIds.Reserve(textureCount);
    // Every texture id starts at 0; the loader sets none of them afterwards.
    for (int32_t i = 0; i < textureCount; ++i) slot.textureIds[i] = 0;
    slot.textureIds.count = textureCount;

    const std::string scenePath(name);
    const size_t cut = scenePath.find_last_of("/\\");
    // The folder keeps its trailing separator: "maps/town.kmw" gives "maps/", and a bare name
    // gives "".
    const std::string folder = cut == std::string::npos ? "" : scenePath.substr(0, cut + 1);

    for (int32_t i = 1; i <= textureCount; ++i) {
        const StringValue* file = textures.Find(std::to_string(i));
        if (file != nullptr) DecodeTexture(Resolve(folder, *file), keyColour);
    }

    slot.ReserveMeshes(objectCount);
    slot.SetMeshCount(objectCount);
    for (int32_t i = 1; i <= objectCount; ++i) {
        MeshObjectX& mesh = slot.meshes[static_cast<size_t>(i - 1)];
        const std::string number = std::to_string(i);
        if (const StringValue* file = objects.Find(number)) {
            const std::string path = Resolve(folder, *file);
            // An unresolved model leaves its mesh unloaded, but PrepareForScene still runs on it.
            if (!path.empty()) mesh.Load(path.c_str());
        }
        const int32_t a = objects.Number(number + "ta");
        const int32_t b = objects.Number(number + "tb");
        // 1ta=1 stores 0; 0 and negative numbers are kept unchanged, and so is a missing key,
        // which reads as 0.
        mesh.textureA = a > 0 ? a - 1 : a;
        mesh.textureB = b > 0 ? b - 1 : b;
        mesh.PrepareForScene();
    }
    return 1;
}

StringValue GetSceneValue(IniStore& store, const StringValue& section, const StringValue& key) {
    const IniSection* s = store.FindSection(section.CStr());
    if (s != nullptr) {
        for (int32_t i = 0; i < s->pairs.count; ++i)
            if (strcasecmp(s->pairs[i].key.CStr(), key.CStr()) == 0) return s->pairs[i].value;
    }
    return StringValue("NO_DATA");
}
