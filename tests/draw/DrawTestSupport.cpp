#include "DrawTestSupport.hpp"

#include <algorithm>
#include <sstream>

namespace drawtest
{
namespace
{

bool contains(const kx::IntRect& rect, int x, int y)
{
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
           y < rect.top + rect.height;
}

} // namespace

Frame readFrame(int width, int height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = rendertest::readFrame(width, height);
    return frame;
}

std::string expectRegion(const Frame& frame, const kx::IntRect& inside, std::uint32_t colour,
                         const kx::IntRect& outside)
{
    std::ostringstream mismatches;
    int reported = 0;
    for (int y = inside.top; y < inside.top + inside.height; ++y)
        for (int x = inside.left; x < inside.left + inside.width; ++x)
        {
            if (contains(outside, x, y) || frame.at(x, y) == colour || reported == 5)
                continue;
            mismatches << "(" << x << ", " << y << ") is " << std::hex << frame.at(x, y) << " not "
                       << colour << std::dec << "; ";
            ++reported;
        }
    return mismatches.str();
}

kx::IntRect litBounds(const Frame& frame, std::uint32_t background)
{
    int left = frame.width;
    int top = frame.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            if (frame.at(x, y) == background)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return kx::IntRect();
    return kx::IntRect(left, top, right - left + 1, bottom - top + 1);
}

std::string fontPath()
{
    return "DejaVuSans.ttf";
}

std::string boldFontPath()
{
    return "DejaVuSans-Bold.ttf";
}

std::uint64_t rgbDigest(const Frame& frame)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint32_t pixel : frame.pixels)
        for (int shift = 0; shift < 24; shift += 8)
        {
            hash ^= (pixel >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    return hash;
}

} // namespace drawtest
