#pragma once

namespace kx
{

// Base of every library object that issues OpenGL calls. While at least one
// resource lives, the library keeps a hidden context that shares its objects
// with every other context; each new resource makes sure its thread has a
// current context.
class GlResource
{
public:
    // Makes sure the calling thread has a current context, making its own
    // internal context current when it has none. Returns whether the thread
    // has one afterwards; false when the platform could not give it one.
    static bool ensureActiveContext();

protected:
    GlResource();
    // A copy is one more live resource.
    GlResource(const GlResource&);
    GlResource& operator=(const GlResource&) = default;
    ~GlResource();
};

} // namespace kx
