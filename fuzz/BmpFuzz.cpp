// BMP reading: the input is a BMP file, read straight into an image as the
// sprite loader reads one (with the sprites' key colour) and as the
// background loader does (with none), and as the other loaders read one,
// into a picture; each image must be the one built from the picture. The
// image is read from a file, as the loaders read one (its rows straight
// from the file), the picture from memory (through the stream alone).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "gfx2d/BmpReader.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/Surface16.h"
#include "gfx2d/UpperMemory.h"

namespace {

bool SameImage(const Surface16& a, const Surface16& b) {
    if (a.width != b.width || a.height != b.height || a.key != b.key || a.hasKey != b.hasKey) return false;
    for (int64_t y = 0; y < a.height; ++y) {
        if (a.rowFlags[y] != b.rowFlags[y]) return false;
    }
    for (int64_t i = 0; i < int64_t{a.width} * a.height; ++i) {
        if (a.pixels[i] != b.pixels[i]) return false;
    }
    return true;
}

// The input as a file of the private folder, whose path is returned.
const std::string& InputFile(const uint8_t* data, size_t size) {
    static const std::string path = fuzzsupport::PrivateFolder() + "/input.bmp";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        fuzzsupport::Fail("the input could not be written to a file");
    return path;
}

// Reads the input (also in the file at path) with key both ways and
// compares them.
void ReadBothWays(const uint8_t* data, size_t size, const std::string& path, int32_t key) {
    RgbaImage picture;
    bool pictureRead;
    {
        fuzzsupport::InputStream file(data, size);
        pictureRead = ReadBmpFile(file.get(), key, picture);
    }
    if (pictureRead && !ImageSizeAllowed(picture.width(), picture.height()))
        fuzzsupport::Fail("a picture outside the size cap was read");

    Surface16 direct;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) fuzzsupport::Fail("the input's file could not be opened");
    const BmpToSurface result = ReadBmpFile(file, key, direct);
    std::fclose(file);
    if (result == BmpToSurface::kNoMemory) return;  // both would not fit at once
    if ((result == BmpToSurface::kBuilt) != pictureRead)
        fuzzsupport::Fail("the image and picture readers disagree on a file");
    if (!pictureRead) return;
    Surface16 built;
    built.FromRgba(picture, key, nullptr);
    if (built.HasPixels() && !SameImage(direct, built))
        fuzzsupport::Fail("the image read straight differs from the one built from the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    InitUpperMemory();
    const std::string& path = InputFile(data, size);
    ReadBothWays(data, size, path, kDefaultSpriteKey);
    ReadBothWays(data, size, path, kNoKeyColour);
    return 0;
}
