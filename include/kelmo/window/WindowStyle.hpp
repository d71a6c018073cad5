#pragma once

/// \file
/// The decorations of a window that the library creates.

#include <cstdint>

// Xlib defines None as a macro: a program that includes it first still gets
// Style::None declared (the macro is set aside here and put back after).
#ifdef None
#pragma push_macro("None")
#undef None
#define KELMO_STYLE_NONE_SET_ASIDE
#endif

namespace kx
{

/// \brief Style flags for the windows that the library creates, combined with |.
namespace Style
{
enum : std::uint32_t
{
    None = 0,           ///< No border and no title bar.
    Titlebar = 1u << 0, ///< A title bar.
    Resize = 1u << 1,   ///< A sizing frame and a maximise button.
    Close = 1u << 2,    ///< A close button (with the window menu).
    /// The whole screen, with the display switched to the window's mode and
    /// no decorations. One such window at a time.
    Fullscreen = 1u << 3,
    Default = Titlebar | Resize | Close ///< Title bar, sizing frame and close button.
};
} // namespace Style

} // namespace kx

#ifdef KELMO_STYLE_NONE_SET_ASIDE
#pragma pop_macro("None")
#undef KELMO_STYLE_NONE_SET_ASIDE
#endif
