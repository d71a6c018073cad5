// The window module's seam (Backend.hpp) on X11: Xlib windows (the
// contexts come from the build's context API, GlxBackend.cpp or
// ../egl/EglBackend.cpp; the joysticks from the kernel's event devices,
// ../linux/JoystickBackend.cpp).
#include "../Backend.hpp"

#include "WindowImplX11.hpp"

namespace kx::priv
{

WindowImpl* WindowImpl::create(WindowHandle handle)
{
    return new WindowImplX11(handle);
}

std::unique_ptr<WindowImpl> WindowImpl::create(VideoMode mode, const String& title,
                                               std::uint32_t style, const ContextSettings& settings)
{
    auto impl = std::make_unique<WindowImplX11>(mode, title, style, settings);
    if (!impl->getSystemHandle())
        return nullptr;
    return impl;
}

} // namespace kx::priv
