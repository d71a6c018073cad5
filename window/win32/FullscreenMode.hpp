#pragma once

#include <kelmo/window/VideoMode.hpp>

namespace kx::priv
{

// The display mode that a fullscreen window switched to. One window at a
// time may hold it; the desktop's own mode comes back when that window lets
// it go.
class FullscreenMode
{
public:
    // Switches the display to the mode for `owner`; false, with the reason on
    // the error stream, when another owner holds it or the display refuses
    // the mode.
    static bool enter(const void* owner, VideoMode mode);
    // Gives the display its own mode back when `owner` holds it.
    static void leave(const void* owner);
    // While the owner's window is in the background: the desktop's own mode,
    // the owner keeping its hold; resume switches back to the owner's mode.
    // Each does nothing when `owner` does not hold the display or it already
    // is in that state.
    static void suspend(const void* owner);
    static void resume(const void* owner);
};

} // namespace kx::priv
