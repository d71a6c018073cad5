#pragma once

#include <kelmo/window/VideoMode.hpp>

#include <vector>

namespace kx::priv::x11
{

// The modes of the screen's primary output through XRandR, and the switch
// a fullscreen window makes. One window at a time may hold the switch; the
// output gets the mode it had back when that window lets go, leaves the
// foreground (until it comes back) or is destroyed.
class ScreenModes
{
public:
    // The primary output's current mode; the screen's size where XRandR is
    // missing. 24 bits of colour count 32 bits per pixel.
    static VideoMode desktopMode();
    // The sizes of the primary output's modes a switch can use (not
    // interlaced), at the screen's depth, possibly repeated; the desktop's
    // mode alone where XRandR is missing, nothing without a display.
    static std::vector<VideoMode> fullscreenModes();

    // Switches the output to the mode for `owner` (nothing to switch when it
    // is the current one); false, with the reason on the error stream, when
    // another owner holds it or the output has no such mode.
    static bool enter(const void* owner, VideoMode mode);
    static void leave(const void* owner);
    // While the owner's window is in the background the output has its own
    // mode back; resume switches again. Each does nothing for another owner
    // or when already in that state.
    static void suspend(const void* owner);
    static void resume(const void* owner);
};

} // namespace kx::priv::x11
