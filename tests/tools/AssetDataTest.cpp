// The data-file generator: checks what the build's own run of the tool wrote
// into tests/fixtures/assets (every file the game loads: names, formats, sizes
// that fit the table layout, key-colour rules, fonts, sounds and the music),
// and the tool's refusals of bad arguments.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::TempDir;

const std::string kTool = std::string(GP2X_TEST_BINARY_DIR) + "/tools/assetgen";

// Every file of the game's asset table, with its exact case.
std::vector<std::string> AssetTable() {
    std::vector<std::string> files;
    for (int n = 1; n <= 53; ++n) files.push_back("cartes/" + std::to_string(n) + ".PNG");
    for (const char* f : {"cartes/54.png", "cartes/coeur.bmp", "cartes/redonne12.bmp", "cartes/1001.bmp",
                          "cartes/donne11.bmp", "cartes/filtre3.bmp", "cartes/-.bmp", "cartes/+.bmp",
                          "cartes/cadre2.PNG", "cartes/poker.bmp", "cartes/poker_11.bmp", "cartes/poker_12.bmp",
                          "cartes/poker_13.bmp", "cartes/poker_14.bmp", "cartes/poker_15.bmp", "cartes/jeu_j1.bmp",
                          "cartes/jeu_Sj1.bmp", "cartes/rejouer.bmp", "cartes/qvx.PNG", "cartes/quitter.bmp",
                          "cartes/hit_score.bmp", "cartes/titre.png", "son/button.wav", "son/clatter1.wav",
                          "son/click01.wav", "son/click03.wav", "son/Door knock 1.wav", "zik/1.mp3", "smalfont.png",
                          "font_j.png", "font_r.png", "smalfont.bmp"})
        files.push_back(f);
    return files;
}

bool IsPicture(const std::string& path) {
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".png" || ext == ".bmp";
}

// A picture as read back from its file: RGBA bytes, rows top-down.
struct Picture {
    std::string format;  // "png" or "bmp"
    int width = 0, height = 0;
    int channels = 0;    // PNG: 3 or 4; BMP: 3
    int bitDepth = 0;    // bits per sample (PNG) or per pixel (BMP)
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    bool Transparent(int x, int y) const { return At(x, y)[3] == 0; }
};

uint16_t Rgb565(const uint8_t* p) {
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t Be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint8_t>(b[at + 1]) << 16 |
           static_cast<uint8_t>(b[at + 2]) << 8 | static_cast<uint8_t>(b[at + 3]);
}

// BMP as the game reads it: a 24-bit BMP's black pixels are its key colour
// once SetTransparentColour(0) is in force, so they come back transparent.
Picture ReadBmp(const std::string& path) {
    Picture pic;
    std::string b = ReadFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return pic;
    if (Le32(b, 14) != 40 || Le16(b, 28) != 24 || Le32(b, 30) != 0 || Le32(b, 10) != 54) return pic;
    int w = static_cast<int>(Le32(b, 18)), h = static_cast<int>(Le32(b, 22));
    size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    if (w <= 0 || h <= 0 || b.size() != 54 + stride * h || Le32(b, 2) != b.size()) return pic;
    pic.format = "bmp";
    pic.width = w;
    pic.height = h;
    pic.channels = 3;
    pic.bitDepth = 24;
    pic.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = 54 + (h - 1 - y) * stride + x * 3;
            uint8_t* p = &pic.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(b[at + 2]);
            p[1] = static_cast<uint8_t>(b[at + 1]);
            p[2] = static_cast<uint8_t>(b[at]);
            p[3] = (p[0] | p[1] | p[2]) ? 255 : 0;
        }
    return pic;
}

Picture ReadPng(const std::string& path) {
    Picture pic;
    std::string b = ReadFile(path);
    if (b.size() < 33 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return pic;
    const int depth = static_cast<uint8_t>(b[24]), type = static_cast<uint8_t>(b[25]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) return pic;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return pic;
    }
    pic.format = "png";
    pic.width = static_cast<int>(Be32(b, 16));
    pic.height = static_cast<int>(Be32(b, 20));
    pic.bitDepth = depth;
    pic.channels = type == 2 ? 3 : type == 6 ? 4 : 0;  // only RGB and RGBA are made
    pic.rgba = std::move(rgba);
    return pic;
}

Picture ReadPicture(const std::string& path) {
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    return ext == ".bmp" ? ReadBmp(path) : ReadPng(path);
}

struct Wav {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return ok ? static_cast<double>(samples.size()) / channels / rate : 0; }
};

Wav ReadWav(const std::string& path) {
    Wav w;
    std::string b = ReadFile(path);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t size = Le32(b, at + 4);
        if (at + 8 + size > b.size()) return w;
        if (id == "fmt " && size >= 16) {
            w.format = Le16(b, at + 8);
            w.channels = Le16(b, at + 10);
            w.rate = static_cast<int>(Le32(b, at + 12));
            w.bits = Le16(b, at + 22);
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(Le16(b, at + 8 + i)));
            w.ok = w.channels > 0 && w.rate > 0;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// The build runs the tool once for these tests (tests/CMakeLists.txt):
//   assetgen --out tests/fixtures/assets --contact-sheet assets-contact-sheet.png
//            --preview assets-table-preview.png
//            --music-wav tests/fixtures/assets-music-loop.wav
// with its output in tests/fixtures/assetgen.log; a failed run fails the build.
class AssetData : public ::testing::Test {
protected:
    static std::string Fixture(const std::string& rel) {
        return std::string(GP2X_TEST_BINARY_DIR) + "/tests/fixtures/" + rel;
    }
    static std::string SheetPath() { return std::string(GP2X_TEST_BINARY_DIR) + "/assets-contact-sheet.png"; }
    static std::string PreviewPath() { return std::string(GP2X_TEST_BINARY_DIR) + "/assets-table-preview.png"; }
    static std::string Out(const std::string& rel) { return Fixture("assets/" + rel); }

    static const Picture& Pic(const std::string& rel) {
        auto it = pictures_.find(rel);
        if (it == pictures_.end()) it = pictures_.emplace(rel, ReadPicture(Out(rel))).first;
        return it->second;
    }

    static std::map<std::string, Picture> pictures_;
};

std::map<std::string, Picture> AssetData::pictures_;

TEST_F(AssetData, WritesExactlyTheFilesOfTheAssetTable) {
    const std::vector<std::string> table = AssetTable();
    std::set<std::string> expected(table.begin(), table.end());
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(Out("")))
        if (entry.is_regular_file()) found.insert(fs::relative(entry.path(), Out("")).string());
    EXPECT_EQ(found, expected);
    const std::string log = ReadFile(Fixture("assetgen.log"));
    EXPECT_NE(log.find("wrote 85 data files"), std::string::npos) << log;
}

TEST_F(AssetData, BuildPutsTheSameFilesBesideTheProgram) {
    // The build runs the tool into the program's folder too; both runs must
    // write the same, byte for byte (the tool is deterministic).
    for (const std::string& rel : AssetTable()) {
        const std::string built = std::string(GP2X_DATA_DIR) + "/" + rel;
        ASSERT_TRUE(testsupport::FileExists(built)) << built;
        EXPECT_TRUE(ReadFile(built) == ReadFile(Out(rel))) << rel;
    }
}

struct SizeCase {
    const char* file;
    const char* format;
    int width, height;
};

TEST_F(AssetData, PicturesHaveTheirFormatAndSize) {
    std::vector<SizeCase> cases = {
        {"cartes/coeur.bmp", "bmp", 13, 12},     {"cartes/redonne12.bmp", "bmp", 46, 22},
        {"cartes/1001.bmp", "bmp", 42, 13},      {"cartes/donne11.bmp", "bmp", 48, 22},
        {"cartes/filtre3.bmp", "bmp", 55, 80},   {"cartes/-.bmp", "bmp", 8, 11},
        {"cartes/+.bmp", "bmp", 8, 11},          {"cartes/cadre2.PNG", "png", 320, 240},
        {"cartes/poker.bmp", "bmp", 64, 64},     {"cartes/jeu_j1.bmp", "bmp", 40, 34},
        {"cartes/jeu_Sj1.bmp", "bmp", 40, 34},   {"cartes/rejouer.bmp", "bmp", 72, 18},
        {"cartes/qvx.PNG", "png", 32, 32},       {"cartes/quitter.bmp", "bmp", 72, 18},
        {"cartes/hit_score.bmp", "bmp", 62, 18}, {"cartes/titre.png", "png", 320, 240},
        {"smalfont.png", "png", 112, 88},        {"font_j.png", "png", 112, 88},
        {"font_r.png", "png", 128, 88},          {"smalfont.bmp", "bmp", 112, 88},
    };
    for (int n = 1; n <= 53; ++n) cases.push_back({nullptr, "png", 55, 80});
    for (int phase = 1; phase <= 5; ++phase) cases.push_back({nullptr, "bmp", 62, 20});
    std::vector<std::string> names;
    for (int n = 1; n <= 53; ++n) names.push_back("cartes/" + std::to_string(n) + ".PNG");
    for (int phase = 1; phase <= 5; ++phase) names.push_back("cartes/poker_1" + std::to_string(phase) + ".bmp");
    size_t named = 0;
    for (SizeCase& c : cases)
        if (!c.file) c.file = names[named++].c_str();
    cases.push_back({"cartes/54.png", "png", 55, 80});
    for (const SizeCase& c : cases) {
        const Picture& p = Pic(c.file);
        EXPECT_EQ(p.format, c.format) << c.file;
        EXPECT_EQ(p.width, c.width) << c.file;
        EXPECT_EQ(p.height, c.height) << c.file;
        if (p.format == "png") {
            EXPECT_EQ(p.bitDepth, 8) << c.file;
            EXPECT_TRUE(p.channels == 3 || p.channels == 4) << c.file;  // never grey with alpha
        }
    }
}

TEST_F(AssetData, PicturesFitTheirPlacesOnTheTable) {
    auto w = [](const char* f) { return Pic(f).width; };
    auto h = [](const char* f) { return Pic(f).height; };
    const int cardX[5] = {16, 75, 134, 194, 253};
    const int holdX[5] = {23, 81, 141, 200, 259};
    const int cw = w("cartes/1.PNG"), ch = h("cartes/1.PNG");
    for (int k = 0; k < 5; ++k) {
        // Cards side by side, clear of the buttons at y 210.
        EXPECT_LE(cardX[k] + cw, k < 4 ? cardX[k + 1] : 320);
        // Hold signs above their card, within its width.
        EXPECT_LE(110 + h("cartes/1001.bmp"), 125);
        EXPECT_GE(holdX[k], cardX[k]);
        EXPECT_LE(holdX[k] + w("cartes/1001.bmp"), cardX[k] + cw);
    }
    EXPECT_LE(125 + ch, 210);
    EXPECT_GE(cw, 45);
    EXPECT_GE(ch, 70);
    EXPECT_EQ(w("cartes/filtre3.bmp"), cw);
    EXPECT_EQ(h("cartes/filtre3.bmp"), ch);
    // Bottom row: deal and draw clear of "SCORE" at x 225 and of the screen edge.
    EXPECT_LE(113 + w("cartes/donne11.bmp"), 225);
    EXPECT_LE(175 + w("cartes/redonne12.bmp"), 225);
    EXPECT_LE(210 + h("cartes/donne11.bmp"), 240);
    EXPECT_LE(210 + h("cartes/redonne12.bmp"), 240);
    // The bet (three label cells from x 50) lies between the minus key, which
    // must leave the tens digit's cell free, and the plus key at x 77.
    const int labelCell = Pic("smalfont.png").width / 16;
    EXPECT_LE(50 + w("cartes/-.bmp"), 50 + labelCell + 1);
    EXPECT_LE(50 + 3 * labelCell, 77);
    EXPECT_LE(215 + h("cartes/-.bmp"), 240);
    // Left column: logo above the win frame, win frame above the cash-out
    // button, cash-out button above the cards; all left of the pay lines at x 105.
    EXPECT_LE(15 + h("cartes/poker.bmp"), 81);
    EXPECT_LE(15 + w("cartes/poker.bmp"), 105);
    EXPECT_LE(81 + h("cartes/poker_11.bmp"), 103);
    EXPECT_LE(31 + w("cartes/poker_11.bmp"), 105);
    EXPECT_LE(103 + h("cartes/hit_score.bmp"), 125);
    EXPECT_LE(33 + w("cartes/hit_score.bmp"), 105);
    // Deck buttons inside the pay board, clear of the gains column (the
    // first digit of a four-digit gain at 260 + one number cell).
    const int numberCell = Pic("font_r.png").width / 16;
    EXPECT_LE(194 + w("cartes/jeu_Sj1.bmp"), 260);
    EXPECT_LE(225 + w("cartes/jeu_j1.bmp"), 260 + numberCell);
    EXPECT_LE(56 + h("cartes/jeu_Sj1.bmp"), 103);
    EXPECT_LE(56 + h("cartes/jeu_j1.bmp"), 103);
    // Quit above replay, replay above the bottom row.
    EXPECT_LE(167 + h("cartes/quitter.bmp"), 189);
    EXPECT_LE(189 + h("cartes/rejouer.bmp"), 210);
    EXPECT_LE(194 + w("cartes/quitter.bmp"), 320);
    // A pointer small enough to aim with.
    EXPECT_LE(w("cartes/coeur.bmp"), 16);
    EXPECT_LE(h("cartes/coeur.bmp"), 16);
}

TEST_F(AssetData, NoInkTurnsIntoTheKeyColour) {
    for (const std::string& rel : AssetTable()) {
        if (!IsPicture(rel)) continue;
        const Picture& p = Pic(rel);
        ASSERT_FALSE(p.format.empty()) << rel << " does not read back";
        const bool title = rel == "cartes/titre.png";
        int badAlpha = 0, keyInk = 0, keyedTitle = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = p.At(x, y);
                if (px[3] != 0 && px[3] != 255) ++badAlpha;
                if (px[3] == 0) continue;
                // Black is the key of everything loaded after SetTransparentColour(0):
                // an opaque pixel whose RGB565 form is black would vanish.
                if (!title && Rgb565(px) == 0) ++keyInk;
                // The title keeps the default key 255, 0, 128 (RGB565 0xF810).
                if (title && Rgb565(px) == 0xF810) ++keyedTitle;
            }
        EXPECT_EQ(badAlpha, 0) << rel;
        EXPECT_EQ(keyInk, 0) << rel;
        EXPECT_EQ(keyedTitle, 0) << rel;
    }
    const Picture& title = Pic("cartes/titre.png");
    EXPECT_EQ(title.channels, 3);
    const Picture& table = Pic("cartes/cadre2.PNG");
    for (int y = 0; y < table.height; ++y)
        for (int x = 0; x < table.width; ++x) ASSERT_FALSE(table.Transparent(x, y)) << x << "," << y;
}

TEST_F(AssetData, CardsAndButtonsCollideWithTheWholeFace) {
    // A picture without key pixels gets key 0xFFFF, so its near-white pixels
    // would not count in the pointer's collisions. Cards and buttons have
    // transparent corners and, besides, no near-white pixel.
    std::vector<std::string> files;
    for (int n = 1; n <= 54; ++n) files.push_back("cartes/" + std::to_string(n) + (n == 54 ? ".png" : ".PNG"));
    for (const char* f : {"cartes/redonne12.bmp", "cartes/donne11.bmp", "cartes/1001.bmp", "cartes/-.bmp",
                          "cartes/+.bmp", "cartes/jeu_j1.bmp", "cartes/jeu_Sj1.bmp", "cartes/rejouer.bmp",
                          "cartes/quitter.bmp", "cartes/hit_score.bmp", "cartes/coeur.bmp"})
        files.push_back(f);
    for (const std::string& f : files) {
        const Picture& p = Pic(f);
        EXPECT_TRUE(p.Transparent(0, 0)) << f;
        EXPECT_TRUE(p.Transparent(p.width - 1, p.height - 1)) << f;
        int nearWhite = 0, opaque = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (p.Transparent(x, y)) continue;
                ++opaque;
                if (Rgb565(p.At(x, y)) == 0xFFFF) ++nearWhite;
            }
        EXPECT_EQ(nearWhite, 0) << f;
        EXPECT_GT(opaque, p.width * p.height / 3) << f;
    }
}

TEST_F(AssetData, EveryCardIsDistinct) {
    std::map<std::vector<uint8_t>, std::string> seen;
    for (int n = 1; n <= 54; ++n) {
        std::string f = "cartes/" + std::to_string(n) + (n == 54 ? ".png" : ".PNG");
        auto [it, added] = seen.emplace(Pic(f).rgba, f);
        EXPECT_TRUE(added) << f << " looks the same as " << it->second;
    }
    // The joker and the back differ over most of their face.
    const Picture& joker = Pic("cartes/53.PNG");
    const Picture& back = Pic("cartes/54.png");
    int differ = 0;
    for (int y = 0; y < joker.height; ++y)
        for (int x = 0; x < joker.width; ++x)
            if (std::memcmp(joker.At(x, y), back.At(x, y), 4) != 0) ++differ;
    EXPECT_GT(differ, joker.width * joker.height / 2);
}

struct FontCase {
    const char* file;
    int maxCellWidth;
    int minRed, maxRed, minGreen, maxGreen, minBlue, maxBlue;  // mean ink colour
};

TEST_F(AssetData, FontsSitOnTheSixteenColumnGrid) {
    const FontCase cases[] = {
        {"smalfont.png", 8, 170, 255, 170, 255, 170, 255},  // light labels
        {"font_j.png", 8, 200, 255, 150, 255, 0, 110},      // yellow
        {"font_r.png", 9, 170, 255, 0, 90, 0, 90},          // red
        {"smalfont.bmp", 8, 170, 255, 170, 255, 170, 255},
    };
    for (const FontCase& c : cases) {
        const Picture& p = Pic(c.file);
        ASSERT_FALSE(p.format.empty()) << c.file;
        // Wider than tall: 128 glyphs on 8 rows of 16.
        EXPECT_GE(p.width, p.height) << c.file;
        EXPECT_EQ(p.width % 16, 0) << c.file;
        EXPECT_EQ(p.height % 8, 0) << c.file;
        const int cw = p.width / 16, ch = p.height / 8;
        EXPECT_LE(cw, c.maxCellWidth) << c.file;
        EXPECT_GE(ch, 8) << c.file;
        EXPECT_LE(ch, 12) << c.file;  // the pay lines are 9 to 10 pixels apart
        auto inkOf = [&](int code) {
            int n = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                    if (!p.Transparent((code % 16) * cw + x, (code / 16) * ch + y)) ++n;
            return n;
        };
        EXPECT_EQ(inkOf(' '), 0) << c.file;
        for (int code : {'A', 'Z', 'a', 'g', '0', '9', '>', '-'}) EXPECT_GT(inkOf(code), 4) << c.file << " " << code;
        // The main ink colour (the shadow is the darker minority).
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = p.At(x, y);
                if (px[3] == 0 || std::max({px[0], px[1], px[2]}) < 150) continue;
                r += px[0], g += px[1], b += px[2], ++n;
            }
        ASSERT_GT(n, 0) << c.file;
        EXPECT_TRUE(r / n >= c.minRed && r / n <= c.maxRed) << c.file << " red " << r / n;
        EXPECT_TRUE(g / n >= c.minGreen && g / n <= c.maxGreen) << c.file << " green " << g / n;
        EXPECT_TRUE(b / n >= c.minBlue && b / n <= c.maxBlue) << c.file << " blue " << b / n;
    }
    // The labels fit their places: the longest pay label before the gains at
    // x 260, the statistics labels before their values, five-digit gains on the board.
    EXPECT_LE(105 + 13 * (Pic("smalfont.png").width / 16), 260);
    EXPECT_LE(150 + 12 * (Pic("font_j.png").width / 16), 235);
    EXPECT_LE(260 + 5 * (Pic("font_r.png").width / 16), 310);
}

TEST_F(AssetData, SoundsAreShortSixteenBitPcm) {
    struct SoundCase {
        const char* file;
        double maxSeconds;
    };
    // The card sound can play four times in one reveal on 8 mixer channels.
    const SoundCase cases[] = {{"son/button.wav", 0.06},   {"son/clatter1.wav", 1.5}, {"son/click01.wav", 0.15},
                               {"son/click03.wav", 0.6},   {"son/Door knock 1.wav", 0.3}};
    for (const SoundCase& c : cases) {
        Wav w = ReadWav(Out(c.file));
        ASSERT_TRUE(w.ok) << c.file;
        EXPECT_EQ(w.format, 1) << c.file;  // PCM
        EXPECT_EQ(w.bits, 16) << c.file;
        EXPECT_GT(w.Seconds(), 0.02) << c.file;
        EXPECT_LE(w.Seconds(), c.maxSeconds) << c.file;
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << c.file;   // audible
        EXPECT_LT(peak, 32767) << c.file;  // not clipped
        // Ends at rest, so it never ends on a click.
        EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 200) << c.file;
    }
}

TEST_F(AssetData, MusicIsARealMp3ThatLoopsCleanly) {
    const std::string mp3 = ReadFile(Out("zik/1.mp3"));
    ASSERT_GT(mp3.size(), 1000u);
    // An MPEG audio frame header (possibly after an ID3 tag).
    size_t at = mp3.compare(0, 3, "ID3") == 0 ? 10 : 0;
    EXPECT_EQ(static_cast<uint8_t>(mp3[at]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(mp3[at + 1]) & 0xE0, 0xE0);

    TempDir tmp;
    auto decoded = RunProcess("/usr/bin/lame", {"--quiet", "--decode", Out("zik/1.mp3"), tmp.File("music.wav")});
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    Wav music = ReadWav(tmp.File("music.wav"));
    ASSERT_TRUE(music.ok);
    EXPECT_GT(music.Seconds(), 8.0);
    EXPECT_LT(music.Seconds(), 40.0);
    int peak = 0;
    for (int16_t s : music.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000);

    // The loop before encoding: going from its last sample back to its first
    // is no bigger a step than the steps inside the music.
    Wav loop = ReadWav(Fixture("assets-music-loop.wav"));
    ASSERT_TRUE(loop.ok);
    ASSERT_GT(loop.samples.size(), 1000u);
    int largestStep = 0;
    for (size_t i = 1; i < loop.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(loop.samples[i] - loop.samples[i - 1]));
    const int wrapStep = std::abs(loop.samples.front() - loop.samples.back());
    EXPECT_LE(wrapStep, largestStep / 4) << "largest step " << largestStep;
    // Length: whole beats at 120 a minute.
    EXPECT_EQ(loop.samples.size() % (loop.rate / 2), 0u);
}

TEST_F(AssetData, WritesAContactSheetAndTablePreview) {
    // Both are left in the build folder for a person to look at.
    for (const std::string& sheet : {SheetPath(), PreviewPath()}) {
        Picture p = ReadPng(sheet);
        EXPECT_EQ(p.format, "png") << sheet;
        EXPECT_GT(p.width, 320) << sheet;
        EXPECT_GT(p.height, 240) << sheet;
    }
}

TEST(AssetGenerator, RefusesBadArgumentsAndUnwritableFolders) {
    auto usage = RunProcess(kTool, {"--colour", "blue"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.output.find("usage: assetgen"), std::string::npos) << usage.output;
    EXPECT_EQ(RunProcess(kTool, {}).status, 2);
    EXPECT_EQ(RunProcess(kTool, {"--out"}).status, 2);

    TempDir tmp;
    testsupport::WriteFile(tmp.File("plain-file"), "x");
    auto blocked = RunProcess(kTool, {"--out", tmp.File("plain-file") + "/data"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.output.find("assetgen: cannot create folder"), std::string::npos) << blocked.output;
}

}  // namespace
