// The display's fullscreen modes: the XRandR modes of the primary output.
#include "../Backend.hpp"

#include "ScreenModes.hpp"

namespace kx::priv::backend
{

std::vector<VideoMode> getDisplayModes()
{
    return x11::ScreenModes::fullscreenModes();
}

} // namespace kx::priv::backend
