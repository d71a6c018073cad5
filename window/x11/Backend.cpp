// The window module's seam (Backend.hpp) on X11: Xlib windows (the
// contexts come from the build's context API, GlxBackend.cpp or
// ../egl/EglBackend.cpp). Joysticks are not read yet on this backend: none is
// ever connected.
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

namespace backend
{

void initializeJoysticks() {}

bool isJoystickConnected(unsigned)
{
    return false;
}

bool openJoystick(unsigned)
{
    return false;
}

void closeJoystick(unsigned) {}

JoystickCaps getJoystickCapabilities(unsigned)
{
    return JoystickCaps();
}

JoystickIdentification getJoystickIdentification(unsigned)
{
    return JoystickIdentification();
}

JoystickState updateJoystick(unsigned)
{
    return JoystickState();
}

} // namespace backend
} // namespace kx::priv
