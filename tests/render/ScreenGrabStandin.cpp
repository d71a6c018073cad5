#include "ScreenGrab.hpp"

#include <standin/window_control.hpp>

namespace rendertest
{

std::vector<std::uint32_t> grabScreen(int left, int top, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(standin::desktopPixel(left + x, top + y) | 0xFF000000u);
    return pixels;
}

} // namespace rendertest
