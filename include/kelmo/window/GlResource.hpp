#pragma once

/// \file
/// Base of the objects that use OpenGL.

#include <kelmo/window/Export.hpp>

namespace kx
{

/// \brief Base of every library object that issues OpenGL calls (windows,
///        textures, shaders, fonts, render textures).
///
/// While at least one resource lives, the library keeps a hidden context that
/// shares its objects with every other context, so a texture made for one
/// window can be drawn in another; each new resource makes sure its thread
/// has a current context. When the last resource goes, the hidden context and
/// the threads' internal contexts go too. Safe from several threads.
class KELMO_WINDOW_API GlResource
{
public:
    /// \brief Makes sure the calling thread has a current context, making its
    ///        own internal context current when it has none.
    /// \return whether the thread has a current context afterwards; false when
    ///         the platform could not give it one
    static bool ensureActiveContext();

protected:
    /// \brief One more live resource; the first sets up the shared context.
    GlResource();
    /// \brief A copy is one more live resource.
    GlResource(const GlResource&);
    /// \brief Assignment changes nothing in the count of resources.
    /// \return this resource
    GlResource& operator=(const GlResource&) = default;
    /// \brief One resource less; the last tears the shared context down.
    ~GlResource();
};

} // namespace kx
