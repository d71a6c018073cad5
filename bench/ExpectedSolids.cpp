/*
 * Keeps one expected colour per view pixel plus a flag for pixels that may go either way, and
 * judges a presented view against them. Shapes must be painted in the order they are drawn, since
 * each call overwrites or casts doubt on what earlier calls left. A polygon is painted by taking
 * each nearby pixel centre's signed distance to its edges; a point sets one pixel outright. The
 * comparison then skips the doubtful pixels and reports the first mismatch among the rest.
 */
#include "ExpectedSolids.hpp"

#include "ExpectedPicture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench
{
namespace
{

// A pixel centre closer than this to an edge may be covered or not.
constexpr float edgeMargin = 1.0f / 16;

// The distance of (x, y) inside the convex polygon: the least over its
// edges, negative outside.
float insideDistance(const std::vector<ExpectedSolids::Point>& corners, float sign, float x,
                     float y)
{
    // Starts above any distance that occurs in a view, so the first real edge replaces it.
    float least = 1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const ExpectedSolids::Point& a = corners[i];
        const ExpectedSolids::Point& b = corners[(i + 1) % corners.size()];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float length = std::sqrt(ex * ex + ey * ey);
        // A repeated corner gives an edge without direction; dividing by its length would spoil
        // the result.
        if (length == 0)
            continue;
        // The cross product over the length is the distance to the edge's line. In the square
        // (0,0), (10,0), (10,10), (0,10), the point (3,5) gets 5, 7, 5 and 3, so 3 is returned.
        least = std::min(least, sign * (ex * (y - a.y) - ey * (x - a.x)) / length);
    }
    return least;
}

// +1 when the corners turn so that the inside is on the left of each edge
// (in y-down pixel coordinates), -1 otherwise.
float windingSign(const std::vector<ExpectedSolids::Point>& corners)
{
    float area = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const ExpectedSolids::Point& a = corners[i];
        const ExpectedSolids::Point& b = corners[(i + 1) % corners.size()];
        // Shoelace sum, twice the signed area: the square (0,0), (10,0), (10,10), (0,10) gives
        // 200, hence +1, and the reverse order gives -200, hence -1.
        area += a.x * b.y - b.x * a.y;
    }
    return area >= 0 ? 1.f : -1.f;
}

} // namespace

ExpectedSolids::ExpectedSolids() : pixels(static_cast<std::size_t>(viewWidth) * viewHeight) {}

ExpectedSolids::Pixel& ExpectedSolids::at(int x, int y)
{
    return pixels[static_cast<std::size_t>(y) * viewWidth + x];
}

void ExpectedSolids::paintPolygon(const std::vector<Point>& corners, std::uint32_t colour)
{
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Point& corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // One pixel wider than the corners on each side, so the margin outside the edges is visited
    // too, and clipped to the view because at() does not check its arguments.
    const int left = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    const int right = std::min(viewWidth, static_cast<int>(std::ceil(maxX)) + 1);
    const int bottom = std::min(viewHeight, static_cast<int>(std::ceil(maxY)) + 1);
    const float sign = windingSign(corners);
    const std::uint32_t rgb = colour & 0xFFFFFFu;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const float inside = insideDistance(corners, sign, x + 0.5f, y + 0.5f);
            Pixel& pixel = at(x, y);
            // A sure hit also clears an earlier doubt. With the right edge at x = 10.6, pixel 10
            // (centre 10.5) is 0.1 inside and sure; at 10.45 it is 0.05 outside, within 1/16, and
            // becomes unsure.
            if (inside > edgeMargin)
                pixel = Pixel{false, rgb};
            else if (inside > -edgeMargin && pixel.colour != rgb)
                pixel.unsure = true; // this colour or what was there
        }
}

void ExpectedSolids::paintPoint(float x, float y, std::uint32_t colour)
{
    // floor, not a plain cast: a cast would turn -0.5 into 0 and paint a point that lies outside
    // the view.
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (px >= 0 && py >= 0 && px < viewWidth && py < viewHeight)
        at(px, py) = Pixel{false, colour & 0xFFFFFFu};
}

std::string ExpectedSolids::compare(const Pixels& shown) const
{
    // The sizes must agree first, as the loop uses one index for both pictures.
    const std::string sizeProblem = viewSizeProblem(shown);
    if (!sizeProblem.empty())
        return sizeProblem;
    long wrong = 0, judged = 0;
    char first[160] = "";
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        if (pixels[i].unsure)
            continue;
        ++judged;
        const std::uint32_t actual = shown.values[i] & 0xFFFFFFu;
        // wrong goes up only on a mismatch, because || stops at equal colours; only the first
        // mismatch gets past this line to be described.
        if (actual == pixels[i].colour || wrong++ > 0)
            continue;
        std::snprintf(first, sizeof first, "first at (%d, %d): 0x%06x where 0x%06x is due",
                      static_cast<int>(i % viewWidth), static_cast<int>(i / viewWidth),
                      static_cast<unsigned>(actual), static_cast<unsigned>(pixels[i].colour));
    }
    return differenceLine(wrong, judged, first);
}

} // namespace bench
