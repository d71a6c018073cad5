#pragma once

/// \file
/// Mouse cursors: the system's standard ones and ones made from pixels.

#include <kelmo/window/Export.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <cstdint>
#include <memory>

namespace kx
{
namespace priv
{
class CursorImpl;
} // namespace priv

/// \brief A mouse cursor that windows show over their client area.
///
/// A cursor owns its native cursor and releases it in its destructor. It is
/// shown by Window::setMouseCursor and must outlive its use: a window whose
/// cursor was destroyed (or loaded again) goes back to the arrow. A cursor
/// is made and used on the thread of the windows that show it.
class KELMO_WINDOW_API Cursor : NonCopyable
{
public:
    /// \brief The standard cursors the system provides.
    enum class Type : std::uint32_t
    {
        Arrow,                  ///< The usual arrow.
        Text,                   ///< The I-beam over text.
        Hand,                   ///< The pointing hand over links.
        Wait,                   ///< Busy: the program is working.
        Crosshair,              ///< A precise cross.
        SizeHorizontal,         ///< A double arrow left and right.
        SizeVertical,           ///< A double arrow up and down.
        SizeTopLeftBottomRight, ///< A double arrow top left to bottom right.
        SizeBottomLeftTopRight, ///< A double arrow bottom left to top right.
        NotAllowed,             ///< The action is refused.
        Help                    ///< An arrow with a question mark.
    };

    /// \brief An empty cursor; a window given it shows the arrow.
    Cursor();

    /// \brief Releases the native cursor; windows showing it go back to the
    ///        arrow.
    ~Cursor();

    /// \brief Makes this one of the system's standard cursors, in place of
    ///        what it was. A failure writes "Failed to load a system cursor"
    ///        on the error stream.
    /// \param type which cursor
    /// \return true when the cursor was loaded; false leaves it empty
    bool loadFromSystem(Type type);

    /// \brief Makes a cursor from pixels, in place of what it was. A failure
    ///        writes "Failed to create a cursor from pixels" on the error
    ///        stream.
    /// \param pixels size.x × size.y pixels of four bytes each, in R, G, B, A
    ///        order (alpha not premultiplied), rows from the top; copied, so
    ///        they may go after the call
    /// \param size width and height in pixels, neither 0 nor above 1024
    /// \param hotspot the pixel that points, inside size
    /// \return true when the cursor was made; false leaves it empty
    bool loadFromPixels(const std::uint8_t* pixels, Vector2u size, Vector2u hotspot);

private:
    friend class Window;

    std::shared_ptr<priv::CursorImpl> impl;
};

} // namespace kx
