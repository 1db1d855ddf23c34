/*
 * Builds the game's whole data set in memory, then writes it to disk. BuildAssets fills an
 * AssetSet with the 52 card faces, the joker, the card back, the interface bitmaps, the font
 * sheets, five sounds and one music loop. WriteAssets takes that set, creates the "cartes", "son"
 * and "zik" folders, converts each picture under its key rule and writes it as BMP or PNG, and
 * writes each sound as WAV. It then encodes the music to MP3 through a temporary WAV, stopping at
 * the first error. FindPicture looks a picture up in a built set by its exact path.
 */
#include "tools/assetgen/AssetSet.h"

#include <unistd.h>

#include <filesystem>

#include "tools/assetgen/BmpFile.h"
#include "tools/assetgen/CardArt.h"
#include "tools/assetgen/FontSheets.h"
#include "tools/assetgen/InterfaceArt.h"
#include "tools/assetgen/Mp3Encoder.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/PngFile.h"
#include "tools/assetgen/SoundEffects.h"
#include "tools/assetgen/TableArt.h"

namespace assetgen {

AssetSet BuildAssets() {
    AssetSet set;
    // Every picture goes through this helper, and all but the title keep the default BlackIsKey
    // rule.
    auto picture = [&](std::string path, Image image, PictureFormat format, KeyRule rule = KeyRule::BlackIsKey) {
        set.pictures.push_back({std::move(path), std::move(image), format, rule});
    };
    // Card faces are numbered suit * 13 + rank, so suit 0 rank 1 is 1.PNG and suit 3 rank 13 is
    // 52.PNG. The joker and the back follow as 53 and 54.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            picture("cartes/" + std::to_string(suit * 13 + rank) + ".PNG",
                    DrawCardFace(static_cast<Suit>(suit), rank), PictureFormat::Png);
    picture("cartes/53.PNG", DrawJoker(), PictureFormat::Png);
    // Paths keep their case exactly as written here, ".png" on this one and ".PNG" on the faces,
    // because FindPicture compares them byte for byte.
    picture("cartes/54.png", DrawCardBack(), PictureFormat::Png);
    picture("cartes/coeur.bmp", DrawPointer(), PictureFormat::Bmp);
    picture("cartes/redonne12.bmp", DrawDrawButton(), PictureFormat::Bmp);
    picture("cartes/1001.bmp", DrawHoldSign(), PictureFormat::Bmp);
    picture("cartes/donne11.bmp", DrawDealButton(), PictureFormat::Bmp);
    picture("cartes/filtre3.bmp", DrawCardOverlay(), PictureFormat::Bmp);
    picture("cartes/-.bmp", DrawBetButton(false), PictureFormat::Bmp);
    picture("cartes/+.bmp", DrawBetButton(true), PictureFormat::Bmp);
    picture("cartes/cadre2.PNG", DrawTableBackground(), PictureFormat::Png);
    picture("cartes/poker.bmp", DrawLogo(), PictureFormat::Bmp);
    // Phases 0 to 4 give poker_11.bmp to poker_15.bmp.
    for (int phase = 0; phase < 5; ++phase)
        picture("cartes/poker_1" + std::to_string(phase + 1) + ".bmp", DrawWinFrame(phase), PictureFormat::Bmp);
    picture("cartes/jeu_j1.bmp", DrawDeckButton(true), PictureFormat::Bmp);
    picture("cartes/jeu_Sj1.bmp", DrawDeckButton(false), PictureFormat::Bmp);
    picture("cartes/rejouer.bmp", DrawReplayButton(), PictureFormat::Bmp);
    picture("cartes/qvx.PNG", DrawBadge(), PictureFormat::Png);
    picture("cartes/quitter.bmp", DrawQuitButton(), PictureFormat::Bmp);
    picture("cartes/hit_score.bmp", DrawCashOutButton(), PictureFormat::Bmp);
    // The title is loaded before black becomes the key colour.
    picture("cartes/titre.png", DrawTitleScreen(), PictureFormat::Png, KeyRule::MagentaIsKey);
    picture("smalfont.png", DrawFontSheet(FontKind::Labels), PictureFormat::Png);
    picture("font_j.png", DrawFontSheet(FontKind::YellowLabels), PictureFormat::Png);
    picture("font_r.png", DrawFontSheet(FontKind::RedNumbers), PictureFormat::Png);
    // smalfont.png and smalfont.bmp are separate entries drawn from different font kinds, told
    // apart only by their extension.
    picture("smalfont.bmp", DrawFontSheet(FontKind::RuntimeDefault), PictureFormat::Bmp);

    set.sounds.push_back({"son/button.wav", MakeCardFlip()});
    set.sounds.push_back({"son/clatter1.wav", MakeWinJingle()});
    set.sounds.push_back({"son/click01.wav", MakeClick()});
    set.sounds.push_back({"son/click03.wav", MakeChime()});
    set.sounds.push_back({"son/Door knock 1.wav", MakeKnock()});

    set.musicPath = "zik/1.mp3";
    set.music = ComposeMusicLoop();
    return set;
}

// A linear scan that returns the first exact match. The pointer points into set.pictures and stays
// valid only while that vector is left unchanged.
const PictureAsset* FindPicture(const AssetSet& set, const std::string& path) {
    for (const PictureAsset& p : set.pictures)
        if (p.path == path) return &p;
    return nullptr;
}

namespace {

// Reads every fourth byte from index 3, the alpha channel. Only a fully transparent pixel (alpha
// 0) counts, so a picture whose lowest alpha is 1 is still written without transparency.
bool HasTransparency(const Bytes8& b) {
    for (size_t i = 3; i < b.rgba.size(); i += 4)
        if (b.rgba[i] == 0) return true;
    return false;
}

}  // namespace

std::string WriteAssets(const AssetSet& set, const std::string& outDir, int& filesWritten) {
    namespace fs = std::filesystem;
    // Reset first, so that after an error the count says how many files were written completely
    // before it.
    filesWritten = 0;
    std::error_code ec;
    // create_directories leaves an existing folder in place without an error, so writing into an
    // earlier output folder works.
    for (const char* sub : {"cartes", "son", "zik"}) {
        fs::create_directories(fs::path(outDir) / sub, ec);
        if (ec) return "cannot create folder " + (fs::path(outDir) / sub).string() + ": " + ec.message();
    }
    for (const PictureAsset& p : set.pictures) {
        const std::string path = (fs::path(outDir) / p.path).string();
        Bytes8 bytes = Quantise(p.image, p.rule);
        // A PNG gets an alpha channel only when HasTransparency finds a zero-alpha pixel after
        // quantising; otherwise it is written as RGB.
        std::string error = p.format == PictureFormat::Bmp
                                ? WriteBmp(path, bytes)
                                : WritePng(path, bytes, HasTransparency(bytes) ? PngChannels::Rgba : PngChannels::Rgb);
        // The first failure ends the run, and no later picture, sound or music is written.
        if (!error.empty()) return error;
        ++filesWritten;
    }
    for (const SoundAsset& s : set.sounds) {
        std::string error = WriteWav((fs::path(outDir) / s.path).string(), s.sound);
        if (!error.empty()) return error;
        ++filesWritten;
    }
    // The music goes through a temporary WAV beside its MP3.
    const std::string mp3 = (fs::path(outDir) / set.musicPath).string();
    // The process id in the name keeps two runs on the same folder from sharing one temporary
    // file, for example "zik/1.mp3.tmp1234.wav".
    const std::string wav = mp3 + ".tmp" + std::to_string(getpid()) + ".wav";
    std::string error = WriteWav(wav, set.music);
    if (error.empty()) error = EncodeMp3(wav, mp3);
    // The temporary WAV is removed whether encoding succeeded or failed. The result of the removal
    // is not checked.
    fs::remove(wav, ec);
    if (!error.empty()) return error;
    // With all 79 pictures, the 5 sounds and the MP3 written, filesWritten ends at 85.
    ++filesWritten;
    return {};
}

}  // namespace assetgen
