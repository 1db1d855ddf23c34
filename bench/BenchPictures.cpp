#include "BenchPictures.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "gfx2d/PngWriter.h"

namespace {

enum class Kind { Card, Background, Font };

void WritePicture(const std::string& path, int w, int h, Kind kind) {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>(seed >> 28);
            if (kind == Kind::Card) {
                const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                const bool figure = (x - 32) * (x - 32) + (y - 44) * (y - 44) < 300;
                p[0] = figure ? 40 : 255;
                p[1] = figure ? 30 : 255;
                p[2] = figure ? 200 : 255;
                p[3] = corner ? 0 : 255;
            } else if (kind == Kind::Background) {
                p[0] = static_cast<uint8_t>(x * 255 / w + noise);
                p[1] = static_cast<uint8_t>(y * 200 / h + noise);
                p[2] = static_cast<uint8_t>((x + y) / 3 + noise);
                p[3] = 255;
            } else {
                const bool stroke = (x % 7 == 2 || y % 11 == 5) && x % 7 != 6 && y % 11 > 1;
                p[0] = p[1] = p[2] = 230;
                p[3] = stroke ? 255 : 0;
            }
        }
    }
    if (!SavePngRgba(path.c_str(), bgra.data(), w, h)) std::abort();
}

}  // namespace

BenchPictures::BenchPictures() {
    char pattern[] = "/tmp/gp2xbench.XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    dir_ = pattern;
    WritePicture(Path("card.png"), 64, 89, Kind::Card);
    WritePicture(Path("background.png"), 320, 240, Kind::Background);
    WritePicture(Path("font.png"), 112, 88, Kind::Font);
}

BenchPictures::~BenchPictures() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

const BenchPictures& Pictures() {
    static BenchPictures pictures;
    return pictures;
}
