#pragma once

#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/window/Keyboard.hpp>
#include <kelmo/window/Mouse.hpp>
#include <kelmo/window/WindowHandle.hpp>

namespace kx::priv
{

// The keyboard's and the mouse's real-time state, which the window backend
// provides.
class InputImpl
{
public:
    static bool isKeyPressed(Key key);
    static bool isMouseButtonPressed(MouseButton button);
    // With a null window: on the desktop; otherwise relative to the window's
    // client area.
    static Vector2i getMousePosition(WindowHandle relativeTo);
    static void setMousePosition(const Vector2i& position, WindowHandle relativeTo);
};

} // namespace kx::priv
