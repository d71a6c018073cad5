#pragma once

#include <kelmo/window/ContextSettings.hpp>

#include <X11/Xlib.h>

#include <cstdint>

namespace kx::priv::x11
{

// The pixel layout that the build's context API (GLX or EGL) chose for a
// window: the API's own configuration handle, and the visual the window is
// made with, which that configuration draws into. Null and 0 when none fits.
struct ContextConfig
{
    void* handle = nullptr;
    VisualID visual = 0;
};

// Defined by the context API the build uses. The closest configuration to
// the request whose visual makes opaque windows; null, reported, when the
// display has none.
ContextConfig chooseContextConfig(std::uint32_t bitsPerPixel, const ContextSettings& requested);
// The configuration that draws into windows of that visual.
ContextConfig contextConfigForVisual(VisualID visual);

} // namespace kx::priv::x11
