// The desktop's mode: the primary output's current mode.
#include <kelmo/window/VideoMode.hpp>

#include "ScreenModes.hpp"

namespace kx
{

VideoMode VideoMode::getDesktopMode()
{
    return priv::x11::ScreenModes::desktopMode();
}

} // namespace kx
