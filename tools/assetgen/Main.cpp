// assetgen: draws and writes every data file the game loads.
//
//   assetgen --out DIR [--contact-sheet FILE] [--preview FILE] [--music-wav FILE]
//
// DIR receives "cartes/", "son/", "zik/" and the font pictures. The options
// also write a contact sheet of every picture, mock-ups of the table screen,
// and the music loop as a WAV before its MP3 encoding.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/AssetSet.h"
#include "tools/assetgen/Preview.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--contact-sheet FILE] [--preview FILE] [--music-wav FILE]\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sheet, preview, musicWav;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* target = arg == "--out"             ? &out
                              : arg == "--contact-sheet" ? &sheet
                              : arg == "--preview"       ? &preview
                              : arg == "--music-wav"     ? &musicWav
                                                         : nullptr;
        if (!target || i + 1 >= argc || argv[i + 1][0] == '\0') return Usage();
        *target = argv[++i];
    }
    if (out.empty()) return Usage();

    const assetgen::AssetSet set = assetgen::BuildAssets();
    int written = 0;
    std::string error = assetgen::WriteAssets(set, out, written);
    if (!error.empty()) return Fail(error);
    if (!sheet.empty()) {
        error = assetgen::WritePreview(sheet, assetgen::DrawContactSheet(set));
        if (!error.empty()) return Fail(error);
    }
    if (!preview.empty()) {
        error = assetgen::WritePreview(preview, assetgen::DrawTablePreview(set));
        if (!error.empty()) return Fail(error);
    }
    if (!musicWav.empty()) {
        error = assetgen::WriteWav(musicWav, set.music);
        if (!error.empty()) return Fail(error);
    }
    std::printf("assetgen: wrote %d data files into %s\n", written, out.c_str());
    return 0;
}
