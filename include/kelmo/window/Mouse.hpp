#pragma once

/// \file
/// Mouse buttons and wheels, and the mouse's real-time state.

#include <kelmo/window/Export.hpp>
#include <kelmo/graphics/Vector2.hpp>

#include <cstdint>

namespace kx
{

class Window;

/// \brief A mouse button.
enum class MouseButton : std::uint32_t
{
    Left = 0,   ///< The left (primary) button.
    Right = 1,  ///< The right (secondary) button.
    Middle = 2, ///< The middle button (the wheel pressed).
    Extra1 = 3, ///< The first extra button (back, XBUTTON1).
    Extra2 = 4  ///< The second extra button (forward, XBUTTON2).
};

/// \brief A mouse wheel.
enum class MouseWheel : std::uint32_t
{
    Vertical = 0,  ///< The usual wheel.
    Horizontal = 1 ///< The sideways wheel or tilt.
};

/// \brief The mouse as it is at the moment of the call.
class KELMO_WINDOW_API Mouse
{
public:
    /// \brief Whether the button is held down now. Left and Right are the
    ///        buttons as the user's settings swap them.
    /// \param button the button
    /// \return true while it is down
    static bool isButtonPressed(MouseButton button);

    /// \brief The cursor's position on the desktop, in screen pixels.
    /// \return x and y from the top-left corner of the primary screen
    static Vector2i getPosition();

    /// \brief The cursor's position relative to the top-left corner of the
    ///        window's client area; the desktop position when the window is
    ///        not open.
    /// \param relativeTo the window
    /// \return x and y in pixels; negative or beyond the client size when the
    ///         cursor is outside the client area
    static Vector2i getPosition(const Window& relativeTo);

    /// \brief Moves the cursor to a desktop position, in screen pixels.
    /// \param position x and y from the top-left corner of the primary screen
    static void setPosition(const Vector2i& position);

    /// \brief Moves the cursor to a position relative to the top-left corner
    ///        of the window's client area; does nothing when the window is not
    ///        open.
    /// \param position x and y in pixels from the client area's corner
    /// \param relativeTo the window
    static void setPosition(const Vector2i& position, const Window& relativeTo);
};

} // namespace kx
