// The desktop's mode: the default screen's size. A screen of 24 bits of
// colour counts 32 bits per pixel, as the pixels are stored (and as Win32
// counts such a desktop).
#include <kelmo/window/VideoMode.hpp>

#include "Display.hpp"

namespace kx
{

VideoMode VideoMode::getDesktopMode()
{
    ::Display* connection = priv::x11::display();
    if (connection == nullptr)
        return VideoMode(0, 0, 0);
    const int depth = DefaultDepth(connection, DefaultScreen(connection));
    return VideoMode(static_cast<std::uint32_t>(priv::x11::screenWidth()),
                     static_cast<std::uint32_t>(priv::x11::screenHeight()),
                     depth == 24 ? 32u : static_cast<std::uint32_t>(depth));
}

} // namespace kx
