/*
 * Loads the game's data through the runtime commands: pictures into numbered sprites, sounds into
 * slots, fonts, and music. Lire builds the 53 card-face file names at run time and takes the
 * interface pictures from a table, loading them in the table's order. The other loaders walk fixed
 * arrays, numbering slots and fonts from 1 in array order.
 */
#include "game/Assets.h"

#include "game/GameState.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"

namespace {

// LOADSPRITE takes a StringValue, so the file name is wrapped first.
void LoadSprite(const char* file, double n) {
    StringValue name(file);
    LOADSPRITE(name, n);
}

// Pairs a sprite number with the file loaded into it.
struct SpriteFile {
    double sprite;
    const char* file;
};

// In the order they are loaded.
constexpr SpriteFile kInterfacePictures[] = {
    {kPointerSprite, "cartes/coeur.bmp"},
    {kDealButtonSprite, "cartes/donne11.bmp"},
    {kDrawButtonSprite, "cartes/redonne12.bmp"},
    {kHoldSignSprite, "cartes/1001.bmp"},
    {kOverlaySprite, "cartes/filtre3.bmp"},
    {kBetMinusSprite, "cartes/-.bmp"},
    {kBetPlusSprite, "cartes/+.bmp"},
    {kBackgroundSprite, "cartes/cadre2.PNG"},
    {kWinFrameFirstSprite, "cartes/poker_11.bmp"},
    {kWinFrameStillSprite, "cartes/poker_11.bmp"},
    {kWinFrameFirstSprite + 1, "cartes/poker_12.bmp"},
    {kWinFrameFirstSprite + 2, "cartes/poker_13.bmp"},
    {kWinFrameFirstSprite + 3, "cartes/poker_14.bmp"},
    {kWinFrameFirstSprite + 4, "cartes/poker_15.bmp"},
    {kDeck53ButtonSprite, "cartes/jeu_j1.bmp"},
    {kDeck52ButtonSprite, "cartes/jeu_Sj1.bmp"},
    {kReplaySprite, "cartes/rejouer.bmp"},
    {kUnusedLogoSprite, "cartes/qvx.PNG"},
    {kQuitSprite, "cartes/quitter.bmp"},
    {kCashOutSprite, "cartes/hit_score.bmp"},
    {kLogoSprite, "cartes/poker.bmp"},
};

// The position in this array is the slot number: button.wav goes into slot 1 and "Door knock
// 1.wav" into slot 5.
constexpr const char* kSoundFiles[] = {
    "son/button.wav", "son/clatter1.wav", "son/click01.wav", "son/click03.wav", "son/Door knock 1.wav",
};

// In array order, smalfont.png becomes font 1 and font_r.png becomes font 3.
constexpr const char* kFontFiles[] = {"smalfont.png", "font_j.png", "font_r.png"};

}  // namespace

double Lire() {
    SetTransparentColour(0);
    // The file name of card k is built from "cartes/", k and ".PNG", and the picture goes into
    // sprite 1000 + k, so the faces fill sprites 1001 to 1053.
    for (int card = 1; card <= 53; ++card) {
        StringValue name("cartes/");
        name += card;
        name += ".PNG";
        LOADSPRITE(name, 1000 + card);
    }
    // The card back comes from a separate file and goes into sprite kCardBackCode.
    LoadSprite("cartes/54.png", kCardBackCode);
    for (const SpriteFile& picture : kInterfacePictures) LoadSprite(picture.file, picture.sprite);
    return 0;
}

void LoadGameSounds() {
    // Slots are counted as doubles because LoadSoundEffect takes them that way.
    double slot = 1;
    for (const char* file : kSoundFiles) {
        StringValue name(file);
        LoadSoundEffect(name, slot, 1);
        slot += 1;
    }
}

void LoadGameFonts() {
    double font = 1;
    for (const char* file : kFontFiles) {
        StringValue name(file);
        LoadFont(name, font);
        font += 1;
    }
    // The label font is made current only after all three fonts are loaded.
    SetFont(kLabelFont);
}

void PlayGameMusic() {
    StringValue name("zik/1.mp3");
    PLAYMUSIC(name);
}

// Unlike Lire, this sets no transparent colour first.
void LoadTitlePicture() { LoadSprite("cartes/titre.png", kTitleSprite); }
