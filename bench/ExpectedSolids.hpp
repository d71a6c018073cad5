// The picture of solid-coloured convex polygons and one-pixel points drawn in
// order over black, worked out on the CPU, and the comparison of a presented
// view with it. A pixel whose centre lies within a small margin of a
// polygon's edge may go either way in a rasteriser and is not judged, unless
// it is sure to show the same colour either way.
#pragma once

#include "BenchPicture.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace bench
{

class ExpectedSolids
{
public:
    ExpectedSolids();

    struct Point
    {
        float x, y;
    };

    // A convex polygon (either winding), painted over what is there.
    void paintPolygon(const std::vector<Point>& corners, std::uint32_t colour);
    // A point of one pixel: the pixel that holds (x, y).
    void paintPoint(float x, float y, std::uint32_t colour);

    // Empty when `pixels` show the picture, else how many pixels differ and
    // where the first one is.
    std::string compare(const Pixels& pixels) const;

private:
    struct Pixel
    {
        bool unsure = false;
        std::uint32_t colour = 0; // 0x00BBGGRR
    };
    Pixel& at(int x, int y);

    std::vector<Pixel> pixels;
};

} // namespace bench
