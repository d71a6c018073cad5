// The window module's seam (Backend.hpp) on X11: Xlib windows and GLX
// contexts. Joysticks are not read yet on this backend: none is ever
// connected.
#include "../Backend.hpp"

#include "GlxContext.hpp"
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

// Every context of this backend is a GLX context, and every window an X11
// one.
std::unique_ptr<GlContext> createContext(GlContext* shared)
{
    return std::make_unique<GlxContext>(static_cast<GlxContext*>(shared));
}

std::unique_ptr<GlContext> createContext(GlContext* shared, const ContextSettings& requested,
                                         const WindowImpl& owner, std::uint32_t bitsPerPixel)
{
    return std::make_unique<GlxContext>(static_cast<GlxContext*>(shared), requested,
                                        static_cast<const WindowImplX11&>(owner), bitsPerPixel);
}

GlFunctionPointer getGlEntryPoint(const char* name)
{
    return GlxContext::getEntryPoint(name);
}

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
