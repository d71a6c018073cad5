#include <kelmo/window/GlResource.hpp>

#include "GlContext.hpp"

#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <cstdint>

namespace
{
// Serialises the counting with the global set-up and tear-down. Taken before
// every context mutex.
kx::Mutex& resourceMutex()
{
    static kx::Mutex mutex;
    return mutex;
}

std::int32_t resourceCount = 0;

} // namespace

namespace kx
{

GlResource::GlResource()
{
    {
        Lock lock(resourceMutex());
        if (resourceCount == 0)
            priv::GlContext::initializeGlobals();
        ++resourceCount;
    }
    priv::GlContext::ensureActiveContext();
}

GlResource::GlResource(const GlResource&) : GlResource() {}

GlResource::~GlResource()
{
    Lock lock(resourceMutex());
    --resourceCount;
    if (resourceCount == 0)
        priv::GlContext::cleanupGlobals();
}

bool GlResource::ensureActiveContext()
{
    return priv::GlContext::ensureActiveContext();
}

} // namespace kx
