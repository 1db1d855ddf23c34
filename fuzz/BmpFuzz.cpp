// BMP reading: the input is a BMP file, read as the sprite loader reads one
// (with the sprites' key colour).
#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzSupport.h"
#include "gfx2d/BmpReader.h"
#include "gfx2d/ImageLimits.h"
#include "gfx2d/OpenGLRainbows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    fuzzsupport::InputStream file(data, size);
    RgbaImage picture;
    if (ReadBmpFile(file.get(), kDefaultSpriteKey, picture) &&
        !ImageSizeAllowed(picture.width(), picture.height()))
        fuzzsupport::Fail("a picture outside the size cap was read");
    return 0;
}
