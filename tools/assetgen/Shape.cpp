/*
 * Builds shapes as a bounding box plus an inside-test closure, and combines or transforms them by
 * wrapping one closure inside another. Operands are taken by value and moved into the new closure,
 * so a result stays usable after its parts are gone. The box only limits where work is done:
 * FillShape scans it, and Union uses it to skip parts. The inside-test alone decides coverage, so
 * each combinator and transform sets a box that covers its result.
 */
#include "tools/assetgen/Shape.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Shape Circle(double cx, double cy, double r) {
    return Shape{cx - r, cy - r, cx + r, cy + r,
                 [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }};
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return Shape{cx - rx, cy - ry, cx + rx, cy + ry, [=](double x, double y) {
                     double u = (x - cx) / rx, v = (y - cy) / ry;
                     return u * u + v * v <= 1.0;
                 }};
}

// Half-open on the right and bottom, so Rect(0, 0, 2, 2) holds points with 0 <= x < 2, and two
// rectangles that share an edge never both claim a point.
Shape Rect(double x0, double y0, double x1, double y1) {
    return Shape{x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }};
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
    return Shape{x0, y0, x1, y1, [=](double x, double y) {
                     if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
                     // Clamping the point into the rectangle shrunk by the radius gives the
                     // nearest corner-circle centre, and the distance is zero away from the
                     // corners. Example: box 0..10, radius 3, point (0.5, 0.5) clamps to (3, 3),
                     // distance squared 12.5 > 9, so the corner is cut.
                     double cx = std::clamp(x, x0 + radius, x1 - radius);
                     double cy = std::clamp(y, y0 + radius, y1 - radius);
                     return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
                 }};
}

Shape Polygon(std::vector<Point> points) {
    Shape s;
    // Sentinels, so the first point sets every bound.
    s.x0 = s.y0 = 1e9;
    s.x1 = s.y1 = -1e9;
    for (const Point& p : points) {
        s.x0 = std::min(s.x0, p.x);
        s.y0 = std::min(s.y0, p.y);
        s.x1 = std::max(s.x1, p.x);
        s.y1 = std::max(s.y1, p.y);
    }
    s.inside = [pts = std::move(points)](double x, double y) {
        bool in = false;
        // Even-odd ray test. j trails i by one and starts at the last point, so the closing edge
        // counts. Each edge that straddles the line through y and crosses it right of x toggles
        // the result. The straddle check means a.y != b.y, so the division never sees a horizontal
        // edge.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    return s;
}

Shape Segment(double xa, double ya, double xb, double yb, double width) {
    double h = width / 2;
    return Shape{std::min(xa, xb) - h, std::min(ya, yb) - h, std::max(xa, xb) + h, std::max(ya, yb) + h,
                 [=](double x, double y) {
                     double dx = xb - xa, dy = yb - ya;
                     double len2 = dx * dx + dy * dy;
                     // t is the point's projection onto the segment, clamped to 0..1 so that past
                     // the ends the distance is to the nearer endpoint, which gives round caps.
                     // Example: segment (0,0)-(10,0), width 2, point (12, 0.5): t clamps to 1,
                     // distance squared 4.25 > 1, so the point is outside.
                     double t = len2 > 0 ? std::clamp(((x - xa) * dx + (y - ya) * dy) / len2, 0.0, 1.0) : 0.0;
                     double px = xa + t * dx - x, py = ya + t * dy - y;
                     return px * px + py * py <= h * h;
                 }};
}

Shape Union(std::vector<Shape> shapes) {
    Shape s;
    s.x0 = s.y0 = 1e9;
    s.x1 = s.y1 = -1e9;
    for (const Shape& p : shapes) {
        s.x0 = std::min(s.x0, p.x0);
        s.y0 = std::min(s.y0, p.y0);
        s.x1 = std::max(s.x1, p.x1);
        s.y1 = std::max(s.y1, p.y1);
    }
    s.inside = [parts = std::move(shapes)](double x, double y) {
        for (const Shape& p : parts)
            if (x >= p.x0 && x <= p.x1 && y >= p.y0 && y <= p.y1 && p.inside(x, y)) return true;
        return false;
    };
    return s;
}

Shape Difference(Shape keep, Shape cut) {
    // Only keep's box is used, since the cut can only remove points.
    Shape s{keep.x0, keep.y0, keep.x1, keep.y1, nullptr};
    s.inside = [k = std::move(keep), c = std::move(cut)](double x, double y) {
        return k.inside(x, y) && !c.inside(x, y);
    };
    return s;
}

Shape Intersection(Shape a, Shape b) {
    // The box is the overlap of both boxes and may be empty; the inside-test still decides every
    // point.
    Shape s{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1), nullptr};
    s.inside = [p = std::move(a), q = std::move(b)](double x, double y) { return p.inside(x, y) && q.inside(x, y); };
    return s;
}

Shape Turned180(Shape s, double cx, double cy) {
    // The point reflection sends x to 2cx - x, so the box ends swap. Example: box x 0..4 turned
    // about cx = 3 becomes 2..6.
    Shape t{2 * cx - s.x1, 2 * cy - s.y1, 2 * cx - s.x0, 2 * cy - s.y0, nullptr};
    // The query point is sent back through the same reflection, which is its own inverse.
    t.inside = [o = std::move(s), cx, cy](double x, double y) { return o.inside(2 * cx - x, 2 * cy - y); };
    return t;
}

Shape Mirrored(Shape s, double cx) {
    Shape t{2 * cx - s.x1, s.y0, 2 * cx - s.x0, s.y1, nullptr};
    t.inside = [o = std::move(s), cx](double x, double y) { return o.inside(2 * cx - x, y); };
    return t;
}

Shape Placed(Shape unit, double cx, double cy, double sx, double sy) {
    double ax = cx + sx * unit.x0, bx = cx + sx * unit.x1;
    double ay = cy + sy * unit.y0, by = cy + sy * unit.y1;
    // A negative scale swaps the ends, hence min and max. Example: unit y -1..1 with cy = 50 and
    // sy = -10 gives 60 and 40, so the box is 40..60.
    Shape t{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), nullptr};
    t.inside = [o = std::move(unit), cx, cy, sx, sy](double x, double y) {
        // The inverse of the forward map: each picture point is tested in unit space.
        return o.inside((x - cx) / sx, (y - cy) / sy);
    };
    return t;
}

Paint Solid(Rgb colour) {
    return [colour](double, double) { return colour; };
}

Paint VerticalGradient(Rgb top, Rgb bottom, double y0, double y1) {
    return [=](double, double y) {
        // Outside y0..y1, t clamps to the end colour; with y1 <= y0 the whole paint is the top
        // colour.
        double t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0, 1.0) : 0.0;
        return Mix(top, bottom, static_cast<float>(t));
    };
}

void FillShape(Image& image, const Shape& shape, const Paint& paint, float opacity) {
    constexpr int kSamples = 4;
    // Scans the box widened by one pixel on each side and clipped to the image.
    int ix0 = std::max(0, static_cast<int>(std::floor(shape.x0)) - 1);
    int iy0 = std::max(0, static_cast<int>(std::floor(shape.y0)) - 1);
    int ix1 = std::min(image.Width() - 1, static_cast<int>(std::ceil(shape.x1)) + 1);
    int iy1 = std::min(image.Height() - 1, static_cast<int>(std::ceil(shape.y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (shape.inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
            // Untouched pixels are skipped, so Blend never gets a zero weight.
            if (hits == 0) continue;
            float cover = static_cast<float>(hits) / (kSamples * kSamples);
            // The paint is read once per pixel, at its centre. Example: 6 of 16 samples inside at
            // opacity 0.5 blends with weight 0.1875.
            image.Blend(x, y, paint(x + 0.5, y + 0.5), cover * opacity);
        }
    }
}

void FillShape(Image& image, const Shape& shape, Rgb colour, float opacity) {
    // Wraps the colour in a Solid paint and uses the general fill.
    FillShape(image, shape, Solid(colour), opacity);
}

}  // namespace assetgen
