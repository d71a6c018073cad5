#pragma once

#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/String.hpp>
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
    static bool isKeyPressed(Keyboard::Scancode scancode);
    // The physical keys in the current layout (Keyboard::localize and
    // delocalize), and a key's name there.
    static Key localize(Keyboard::Scancode scancode);
    static Keyboard::Scancode delocalize(Key key);
    static String getDescription(Keyboard::Scancode scancode);
    static bool isMouseButtonPressed(MouseButton button);
    // With a null window: on the desktop; otherwise relative to the window's
    // client area.
    static Vector2i getMousePosition(WindowHandle relativeTo);
    static void setMousePosition(const Vector2i& position, WindowHandle relativeTo);
};

} // namespace kx::priv
