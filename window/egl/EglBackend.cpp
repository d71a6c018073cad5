// The context part of the X11 backend's seam (Backend.hpp) over EGL.
#include "../Backend.hpp"

#include "../x11/WindowImplX11.hpp"
#include "EglContext.hpp"

namespace kx::priv::backend
{

// Every context of this build is an EGL context, and every window an X11
// one.
std::unique_ptr<GlContext> createContext(GlContext* shared)
{
    return std::make_unique<EglContext>(static_cast<EglContext*>(shared));
}

std::unique_ptr<GlContext> createContext(GlContext* shared, const ContextSettings& requested,
                                         const WindowImpl& owner, std::uint32_t bitsPerPixel)
{
    return std::make_unique<EglContext>(static_cast<EglContext*>(shared), requested,
                                        static_cast<const WindowImplX11&>(owner), bitsPerPixel);
}

GlFunctionPointer getGlEntryPoint(const char* name)
{
    return EglContext::getEntryPoint(name);
}

} // namespace kx::priv::backend
