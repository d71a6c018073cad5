// The display's fullscreen modes: every mode EnumDisplaySettingsW lists for
// the calling thread's display device.
#include "../Backend.hpp"

#include <windows.h>

namespace kx::priv::backend
{

std::vector<VideoMode> getDisplayModes()
{
    std::vector<VideoMode> modes;
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    for (DWORD index = 0; EnumDisplaySettingsW(nullptr, index, &mode); ++index)
        modes.emplace_back(mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
    return modes;
}

} // namespace kx::priv::backend
