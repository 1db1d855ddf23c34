/*
 * Serves the language's collision commands. Box tests are worked out here from the spans on each
 * axis. Sprite and animation-frame tests truncate every argument to int and pass them to g_screen,
 * and its byte result is widened as unsigned to 1.0 or 0.0.
 */
#include "gfx2d/CollisionCommands.h"

#include <algorithm>
#include <cstdint>

#include "core/Services.h"
#include "gfx2d/CommandNumbers.h"
#include "gfx2d/OpenGLRainbows.h"

namespace {

// The collision result is a byte, taken as unsigned.
double CollisionByte(int result) { return static_cast<double>(static_cast<uint8_t>(result)); }

// Whether the closed intervals [min(p, p + s), max(p, p + s)] overlap.
bool SpansMeet(double p1, double s1, double p2, double s2) {
    const double low1 = std::min(p1, p1 + s1), high1 = std::max(p1, p1 + s1);
    const double low2 = std::min(p2, p2 + s2), high2 = std::max(p2, p2 + s2);
    // The spans meet when the larger low end is not above the smaller high end. For example, p1 =
    // 10 and s1 = -5 give [5, 10], and p2 = 10 and s2 = 3 give [10, 13]; max(5, 10) = 10 <=
    // min(10, 13) = 10, so spans that only touch still meet.
    return std::max(low1, low2) <= std::min(high1, high2);
}

}  // namespace

double BoxCollision(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // The boxes collide only when they meet on both axes.
    return SpansMeet(x1, w1, x2, w2) && SpansMeet(y1, h1, y2, h2) ? 1.0 : 0.0;
}

double SpritesCollide(double na, double x1, double y1, double nb, double x2, double y2) {
    // The screen takes both sprite numbers first and then the two positions, so the arguments are
    // put in a different order from the command's.
    return CollisionByte(g_screen->SpritesCollide(CommandInt(na), CommandInt(nb), CommandInt(x1), CommandInt(y1),
                                                  CommandInt(x2), CommandInt(y2)));
}

double AnimFramesCollide(double na, double ka, double x1, double y1, double nb, double kb, double x2, double y2) {
    return CollisionByte(g_screen->AnimFramesCollide(CommandInt(na), CommandInt(ka), CommandInt(x1), CommandInt(y1),
                                                     CommandInt(nb), CommandInt(kb), CommandInt(x2),
                                                     CommandInt(y2)));
}
