#pragma once

#include <kelmo/graphics/Vector2.hpp>

#include <cstdint>

namespace kx
{

class Window;

/// \brief A mouse button.

enum class MouseButton : std::uint32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
    Extra1 = 3,
    Extra2 = 4
};

/// \brief A mouse wheel.
enum class MouseWheel : std::uint32_t
{
    Vertical = 0,
    Horizontal = 1
};

/// \brief The mouse as it is at the moment of the call.
class Mouse
{
public:
    /// \brief Whether the button is held down now. Left and Right are the
    ///        buttons as the user's settings swap them.
    static bool isButtonPressed(MouseButton button);

    /// \brief The cursor's position on the desktop, in screen pixels.
    static Vector2i getPosition();

    /// \brief The cursor's position relative to the top-left corner of the
    ///        window's client area; the desktop position when the window is
    ///        not open.
    static Vector2i getPosition(const Window& relativeTo);

    /// \brief Moves the cursor to a desktop position, in screen pixels.
    static void setPosition(const Vector2i& position);

    /// \brief Moves the cursor to a position relative to the top-left corner
    ///        of the window's client area; does nothing when the window is not
    ///        open.
    static void setPosition(const Vector2i& position, const Window& relativeTo);
};

} // namespace kx
