// The window module's seam (Backend.hpp) on Win32: windows, WGL contexts and
// winmm joysticks.
#include "../Backend.hpp"

#include "JoystickImpl.hpp"
#include "WglContext.hpp"
#include "WindowImplWin32.hpp"

namespace kx::priv
{

WindowImpl* WindowImpl::create(WindowHandle handle)
{
    return new WindowImplWin32(handle);
}

// A WGL pixel format is chosen for the window's device context afterwards.
std::unique_ptr<WindowImpl> WindowImpl::create(VideoMode mode, const String& title,
                                               std::uint32_t style, const ContextSettings&)
{
    auto impl = std::make_unique<WindowImplWin32>(mode, title, style);
    if (!impl->getSystemHandle())
        return nullptr;
    return impl;
}

namespace backend
{
namespace
{
// Every context of this backend is a WGL context, the shared one too.
WglContext* asWgl(GlContext* shared)
{
    return static_cast<WglContext*>(shared);
}

JoystickImpl& joystick(unsigned index)
{
    static JoystickImpl joysticks[Joystick::Count];
    return joysticks[index];
}
} // namespace

std::unique_ptr<GlContext> createContext(GlContext* shared)
{
    return std::make_unique<WglContext>(asWgl(shared));
}

std::unique_ptr<GlContext> createContext(GlContext* shared, const ContextSettings& requested,
                                         const WindowImpl& owner, std::uint32_t bitsPerPixel)
{
    return std::make_unique<WglContext>(asWgl(shared), requested, owner, bitsPerPixel);
}

GlFunctionPointer getGlEntryPoint(const char* name)
{
    return WglContext::getEntryPoint(name);
}

void initializeJoysticks()
{
    JoystickImpl::initialize();
}

bool isJoystickConnected(unsigned index)
{
    return JoystickImpl::isConnected(index);
}

bool openJoystick(unsigned index)
{
    return index < Joystick::Count && joystick(index).open(index);
}

void closeJoystick(unsigned index)
{
    if (index < Joystick::Count)
        joystick(index).close();
}

JoystickCaps getJoystickCapabilities(unsigned index)
{
    return index < Joystick::Count ? joystick(index).getCapabilities() : JoystickCaps();
}

JoystickIdentification getJoystickIdentification(unsigned index)
{
    return index < Joystick::Count ? joystick(index).getIdentification() : JoystickIdentification();
}

JoystickState updateJoystick(unsigned index)
{
    return index < Joystick::Count ? joystick(index).update() : JoystickState();
}

} // namespace backend
} // namespace kx::priv
