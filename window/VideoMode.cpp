#include <kelmo/window/VideoMode.hpp>

#include "Backend.hpp"

#include <algorithm>
#include <tuple>

namespace kx
{

VideoMode::VideoMode(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
    : width(width), height(height), bitsPerPixel(bitsPerPixel)
{
}

namespace
{
bool isBetter(const VideoMode& left, const VideoMode& right)
{
    return std::tie(left.width, left.height, left.bitsPerPixel) >
           std::tie(right.width, right.height, right.bitsPerPixel);
}
} // namespace

std::vector<VideoMode> VideoMode::getFullscreenModes()
{
    std::vector<VideoMode> modes = priv::backend::getDisplayModes();
    std::sort(modes.begin(), modes.end(), isBetter);
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

bool VideoMode::isValid() const
{
    const std::vector<VideoMode> modes = getFullscreenModes();
    return std::find(modes.begin(), modes.end(), *this) != modes.end();
}

bool operator==(const VideoMode& left, const VideoMode& right)
{
    return left.width == right.width && left.height == right.height &&
           left.bitsPerPixel == right.bitsPerPixel;
}

bool operator!=(const VideoMode& left, const VideoMode& right)
{
    return !(left == right);
}

} // namespace kx
