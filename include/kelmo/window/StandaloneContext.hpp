#pragma once

/// \file
/// An OpenGL context without a visible window.

#include <kelmo/window/Export.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/window/GlResource.hpp>

#include <memory>

namespace kx
{
namespace priv
{
class GlContext;
}

/// \brief Address of an OpenGL or WGL function; cast it to the function's own
///        type.
using GlFunctionPointer = void (*)();

/// \brief An OpenGL context of its own, on a hidden window, current on the
///        constructing thread for as long as it lives.
///
/// It shares its objects with every other context of the library. Once it
/// is gone the thread's internal context is current. Failures to create it
/// are reported on the error stream as for a window's context.
class KELMO_WINDOW_API StandaloneContext : public GlResource, NonCopyable
{
public:
    /// \brief Creates the context and makes it current on this thread.
    StandaloneContext();
    /// \brief Deletes the context; the thread's internal context becomes current.
    ~StandaloneContext();

    /// \brief An OpenGL or WGL function, from the current context or from
    ///        opengl32.
    /// \param name the function's name, such as "glGenFramebuffers"
    /// \return its address, or null when the driver does not have it
    static GlFunctionPointer getEntryPoint(const char* name);

private:
    std::unique_ptr<priv::GlContext> context;
};

} // namespace kx
