// Vector shapes as inside-tests with a bounding box, and their anti-aliased
// filling into an Image by 4 x 4 supersampling.
#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/Image.h"

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

struct Shape {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box
    std::function<bool(double, double)> inside;
};

Shape Circle(double cx, double cy, double r);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Rect(double x0, double y0, double x1, double y1);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape Polygon(std::vector<Point> points);
// A stroke of the given width along the segment, with round ends.
Shape Segment(double xa, double ya, double xb, double yb, double width);

Shape Union(std::vector<Shape> shapes);
Shape Difference(Shape keep, Shape cut);
Shape Intersection(Shape a, Shape b);
// The shape turned half a turn about (cx, cy).
Shape Turned180(Shape s, double cx, double cy);
// The shape mirrored left to right about the vertical line x = cx.
Shape Mirrored(Shape s, double cx);
// The shape seen through a map from shape space to picture space:
// x' = cx + sx * x, y' = cy + sy * y.
Shape Placed(Shape unitShape, double cx, double cy, double sx, double sy);

using Paint = std::function<Rgb(double x, double y)>;
Paint Solid(Rgb colour);
// A vertical gradient from `top` at y0 to `bottom` at y1.
Paint VerticalGradient(Rgb top, Rgb bottom, double y0, double y1);

// Fills the shape with the paint; edge pixels get partial coverage.
void FillShape(Image& image, const Shape& shape, const Paint& paint, float opacity = 1.0f);
void FillShape(Image& image, const Shape& shape, Rgb colour, float opacity = 1.0f);

}  // namespace assetgen
