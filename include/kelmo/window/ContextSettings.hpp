#pragma once

/// \file
/// What an OpenGL context offers.

#include <kelmo/window/Export.hpp>

#include <cstdint>

namespace kx
{

/// \brief The attributes of an OpenGL context: what a window asks for, and
///        what a context reports it really got.
///
/// A request is a wish: the pixel format closest to it is chosen, and the
/// highest OpenGL version the driver grants at or above the one asked for.
/// When the context falls short of the request, one warning line on the
/// error stream lists what was asked for and what was created.
struct KELMO_WINDOW_API ContextSettings
{
    /// \brief Bits of contextFlags.
    enum Attribute : std::uint32_t
    {
        Default = 0, ///< A compatibility profile without debugging.
        Core = 1,    ///< The core profile (OpenGL 3.2 and later).
        Debug = 4    ///< A debug context.
    };

    /// \brief Bits of the depth buffer; 0 for none.
    std::uint32_t depthBits = 0;
    /// \brief Bits of the stencil buffer; 0 for none.
    std::uint32_t stencilBits = 0;
    /// \brief Number of multisample samples; 0 for none.
    std::uint32_t aaLevel = 0;
    /// \brief Major OpenGL version.
    std::uint32_t majorVersion = 1;
    /// \brief Minor OpenGL version.
    std::uint32_t minorVersion = 1;
    /// \brief Attribute bits, combined with |.
    std::uint32_t contextFlags = Default;
};

} // namespace kx
