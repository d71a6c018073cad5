#pragma once

/// \file
/// Key codes and the keyboard's real-time state.

#include <kelmo/window/Export.hpp>

#include <cstdint>

namespace kx
{

/// \brief The code of a key in a key event.
///
/// The letters, the digits of the main block, the keypad digits and the
/// function keys each form a run of consecutive values.
enum class Key : std::int32_t
{
    Unknown = -1, ///< A key the library has no code for.
    A = 0,        ///< The letter keys A to Z, consecutive.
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
    Num0, ///< 0 of the main block (the digits up to Num9 follow).
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,       ///< Escape.
    LeftControl,  ///< The left Control key.
    LeftShift,    ///< The left Shift key.
    LeftAlt,      ///< The left Alt key.
    LeftSystem,   ///< The left Windows key.
    RightControl, ///< The right Control key.
    RightShift,   ///< The right Shift key.
    RightAlt,     ///< The right Alt key (AltGr).
    RightSystem,  ///< The right Windows key.
    Menu,         ///< The application (menu) key.
    LeftBracket,  ///< [ on a US layout.
    RightBracket, ///< ] on a US layout.
    Semicolon,    ///< ; on a US layout.
    Comma,        ///< , on a US layout.
    Period,       ///< . on a US layout.
    Quote,        ///< ' on a US layout.
    Slash,        ///< / on a US layout.
    Backslash,    ///< \\ on a US layout.
    Grave,        ///< The key left of 1 (` on a US layout).
    Equal,        ///< = on a US layout.
    Hyphen,       ///< - on a US layout.
    Space,        ///< The space bar.
    Enter,        ///< Enter (Return), of the main block or the keypad.
    Backspace,    ///< Backspace.
    Tab,          ///< Tab.
    PageUp,       ///< Page Up.
    PageDown,     ///< Page Down.
    End,          ///< End.
    Home,         ///< Home.
    Insert,       ///< Insert.
    Delete,       ///< Delete.
    Add,          ///< + on the keypad.
    Subtract,     ///< - on the keypad.
    Multiply,     ///< * on the keypad.
    Divide,       ///< / on the keypad.
    Left,         ///< The left arrow.
    Right,        ///< The right arrow.
    Up,           ///< The up arrow.
    Down,         ///< The down arrow.
    Numpad0,      ///< 0 on the keypad (the digits up to Numpad9 follow).
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    F1, ///< The function keys F1 to F15, consecutive.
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
    Pause ///< Pause.
};

/// \brief The keyboard as it is at the moment of the call, whichever window
///        has the focus.
class KELMO_WINDOW_API Keyboard
{
public:
    /// \brief Whether the key is held down now.
    ///
    /// The left and right modifier keys are told apart. The state is the
    /// system's, read at the call: it does not wait for a window's messages
    /// to be dispatched.
    /// \param key the key
    /// \return true while it is down; false for Key::Unknown
    static bool isKeyPressed(Key key);
};

} // namespace kx
