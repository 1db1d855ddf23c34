// Surface16: the runtime's image. Pixels in the screen's own format (RGB565),
// rows top-down and packed, with one key colour standing for transparent
// pixels and one flag byte per row telling whether the row holds key pixels.
// Pixels and row flags live in upper memory so that the blitter can copy
// them by physical address.
//
// Sprites, backgrounds, font glyphs, off-screen targets and the 3D layer's
// textures are all Surface16. Positions given to the drawing operations are
// relative to the display's viewport corner; drawing is clipped to the
// viewport.
//
// Sizes: no image is built with a side above 32767 pixels or with more
// pixels than the image-size cap (gfx2d/ImageLimits.h); such requests leave
// the image empty. Positions, clips and sizes are worked out in 64 bits, so
// numbers near the integer limits clip like any others.
//
// An image can have a size but no pixels: a grab that lies wholly outside
// the viewport. Such an image draws nothing, collides with nothing, rotates
// and copies to an empty image and is not saved.
#pragma once

#include <cstdint>

class RgbaImage;

// The key colour after construction: RGB565 of the default sprite key
// 0x8000FF (red 255, green 0, blue 128).
inline constexpr uint16_t kDefaultSurfaceKey = 0xF810;
// The key of an image built with nothing transparent.
inline constexpr uint16_t kNoKeyPixelsKey = 0xFFFF;

// A source rectangle of a picture, all four inclusive.
struct ImageRect {
    int32_t firstColumn;
    int32_t lastColumn;
    int32_t firstRow;
    int32_t lastRow;
};

// The 16.16 sine and cosine that the rotation uses: a polynomial
// approximation in single precision, angle in degrees. The angle is brought
// into range by steps of 360 up to a magnitude of 2^24 and by the remainder
// of 360 beyond; an angle that is not a number (or endless) counts as 0.
int32_t RotoZoomSine(float angle);
int32_t RotoZoomCosine(float angle);

class Surface16 {
public:
    Surface16() = default;
    ~Surface16();
    Surface16(const Surface16&) = delete;
    Surface16& operator=(const Surface16&) = delete;

    // Returns pixels and row flags to upper memory and empties the image;
    // the key value stays.
    void Free();

    // Builds the image from a picture (key colour 0xBBGGRR; transparent
    // pixels become the key). rect null: the whole picture.
    void FromRgba(const RgbaImage& picture, int32_t keyColour, const ImageRect* rect);
    // Building by rows, for readers that convert a file's rows as they read
    // them: AllocateRows sets the key to the RGB565 form of keyColour,
    // empties the image and takes upper memory for w x h pixels and their
    // row flags (contents undefined). The reader then writes every pixel,
    // the key where a pixel is transparent, and every row flag (1 for a
    // row with key pixels, else 0); FinishRows sets has key from the flags
    // and the key to 0xFFFF when no row has key pixels. The image is then
    // what FromRgba builds from the same pixels. AllocateRows is false,
    // with the line "Out of memory" and the image empty, for a size beyond
    // the image-size cap or when upper memory is short.
    bool AllocateRows(int64_t w, int64_t h, int32_t keyColour);
    void FinishRows();
    // Empties the image, reads a BMP (else PNG) file and builds from it.
    void LoadFile(const char* path, int32_t keyColour, const ImageRect* rect);
    // A 14 x 14 blue square with a white diagonal and anti-diagonal.
    void MakePlaceholder();

    // Draws [sx0, sx1) x [sy0, sy1) with its corner at viewport point (x, y).
    // Parts of the rectangle beyond the image (a negative corner included)
    // draw nothing.
    void Draw(int32_t x, int32_t y, int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1) const;
    // Draws the whole image stretched over the rectangle between two corners.
    void DrawStretched(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    // Copies the image to screen corner (0, 0) by the blitter (no viewport,
    // no alpha).
    void BlitToScreen() const;
    // Writes a copy rotated by angle degrees into dest (a square of about
    // 1.42 times the longer side).
    void RotoZoom(float angle, Surface16& dest) const;

    // Pixel-exact collision of this image at (x, y) with other at (ox, oy).
    // Two images without key pixels collide wherever their boxes meet (an
    // empty 0 x 0 image included); otherwise a point collides where both
    // pixels differ from their image's key. Points outside an image's
    // pixels (source rectangles reaching beyond the picture) count as
    // transparent for that image.
    int Collides(int32_t x, int32_t y, const Surface16& other, int32_t ox, int32_t oy) const;
    // The same for two source rectangles (animation frames).
    int CollidesPart(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, const Surface16& other,
                     int32_t ox, int32_t oy, int32_t osx, int32_t osy, int32_t ow, int32_t oh) const;
    // The pixel test over the overlap box [left, right) x [top, bottom).
    int PixelsOverlap(int32_t x, int32_t y, const Surface16& other, int32_t ox, int32_t oy, int32_t left,
                      int32_t right, int32_t top, int32_t bottom) const;

    // Copies a viewport-relative rectangle of the back buffer into the image.
    void GrabRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t keyColour);
    // Copies the whole back buffer into the image.
    void GrabScreen();
    // Makes the image a deep copy of other.
    void CopyFrom(const Surface16& other);
    // Transposes the image; the row flags are rebuilt for the new rows.
    void Rotate90();
    // Writes the image as a 24-bit BMP file; 1, or 0 when no file opens.
    int SaveBmp(const char* path) const;

    bool HasPixels() const { return pixels != nullptr; }

    int32_t width = 0;
    int32_t height = 0;
    uint16_t key = kDefaultSurfaceKey;
    uint8_t hasKey = 0;
    uint16_t* pixels = nullptr;
    uint8_t* rowFlags = nullptr;
};
