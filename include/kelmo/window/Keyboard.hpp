#pragma once

#include <cstdint>

namespace kx
{

/// \brief The code of a key in a key event.
///
/// The letters, the digits of the main block, the keypad digits and the
/// function keys each form a run of consecutive values.
enum class Key : std::int32_t
{
    Unknown = -1,
    A = 0,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    LeftControl,
    LeftShift,
    LeftAlt,
    LeftSystem, // left Windows key
    RightControl,
    RightShift,
    RightAlt,
    RightSystem, // right Windows key
    Menu,        // the application key
    LeftBracket,
    RightBracket,
    Semicolon,
    Comma,
    Period,
    Quote,
    Slash,
    Backslash,
    Grave, // the key left of 1 on a US layout
    Equal,
    Hyphen,
    Space,
    Enter,
    Backspace,
    Tab,
    PageUp,
    PageDown,
    End,
    Home,
    Insert,
    Delete,
    Add,      // keypad +
    Subtract, // keypad -
    Multiply, // keypad *
    Divide,   // keypad /
    Left,
    Right,
    Up,
    Down,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    Pause
};

/// \brief The keyboard as it is at the moment of the call, whichever window
///        has the focus.
class Keyboard
{
public:
    /// \brief Whether the key is held down now.
    ///
    /// The left and right modifier keys are told apart. The state is the
    /// system's, read at the call: it does not wait for a window's messages
    /// to be dispatched.
    /// \return false for Key::Unknown
    static bool isKeyPressed(Key key);
};

} // namespace kx
