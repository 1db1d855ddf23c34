// The pictures the image benchmarks load, written once into a private folder
// that goes at exit: "card.png" (64 x 89, white with transparent corners and
// a coloured figure), the same as the 24-bit "card.bmp" with the sprites'
// key colour in its corners, "background.png" (320 x 240, smooth colour
// with some noise, as photographs have), the same as the 24-bit
// "background.bmp", and "font.png" (112 x 88, light glyph strokes on
// transparent 7 x 11 cells).
// They are written by libpng and plain file writes, not through the
// runtime's file layer, whose lookups would log every new name.
#pragma once

#include <string>

class BenchPictures {
public:
    BenchPictures();
    ~BenchPictures();
    BenchPictures(const BenchPictures&) = delete;
    BenchPictures& operator=(const BenchPictures&) = delete;

    std::string Path(const char* name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

const BenchPictures& Pictures();
