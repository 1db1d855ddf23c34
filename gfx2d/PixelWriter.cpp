/*
 * Writes one RGB565 colour into a back-buffer pixel, either stored as is or blended or added at
 * the display's alpha.
 */
#include "gfx2d/PixelWriter.h"

#include "gfx2d/Gp2xScreen.h"

void WritePixelPlain(uint16_t* pixel, uint16_t colour) { *pixel = colour; }

void WritePixelBlend(uint16_t* pixel, uint16_t colour) {
    *pixel = BlendPixel565(*pixel, colour, g_gp2xScreen.alpha);
}

void WritePixelAdd(uint16_t* pixel, uint16_t colour) {
    *pixel = AddPixel565(*pixel, colour, g_gp2xScreen.alpha);
}
