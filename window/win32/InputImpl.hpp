#pragma once

#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/window/Keyboard.hpp>
#include <kelmo/window/Mouse.hpp>

#include <windows.h>

namespace kx::priv
{

// The keyboard's and the mouse's real-time state through the Win32 API.
class InputImpl
{
public:
    // The left- and right-specific virtual-key code for a key; 0 for
    // Key::Unknown and codes out of range.
    static int virtualKeyOf(Key key);

    static bool isKeyPressed(Key key);
    static bool isMouseButtonPressed(MouseButton button);
    // With a null window: on the desktop; otherwise relative to the window's
    // client area.
    static Vector2i getMousePosition(HWND relativeTo);
    static void setMousePosition(const Vector2i& position, HWND relativeTo);
};

} // namespace kx::priv
