// The context part of the X11 backend's seam (Backend.hpp) over GLX.
#include "../Backend.hpp"

#include "GlxContext.hpp"
#include "WindowImplX11.hpp"

namespace kx::priv::backend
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

} // namespace kx::priv::backend
