#pragma once

/// \file
/// Key codes and the keyboard's real-time state.

#include <kelmo/system/String.hpp>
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
///        has the focus, and its physical keys.
class KELMO_WINDOW_API Keyboard
{
public:
    /// \brief A physical key, named by its position on a US keyboard.
    ///
    /// A scan code stays with the place of the key whatever the layout: the
    /// key right of Tab is Scancode::Q on every layout, although a French
    /// layout gives it the code Key::A. The letters, the digits of the main
    /// block, the keypad digits and the function keys each form a run of
    /// consecutive values.
    enum class Scancode : std::int32_t
    {
        Unknown = -1, ///< A key the library has no scan code for.
        A = 0,        ///< The letter keys A to Z of a US keyboard, consecutive.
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
        Enter,          ///< Enter (Return) of the main block.
        Escape,         ///< Escape.
        Backspace,      ///< Backspace.
        Tab,            ///< Tab.
        Space,          ///< The space bar.
        Hyphen,         ///< The key right of 0 (- on a US layout).
        Equal,          ///< The key left of Backspace (= on a US layout).
        LeftBracket,    ///< The key right of P ([ on a US layout).
        RightBracket,   ///< The second key right of P (] on a US layout).
        Backslash,      ///< The key above Enter on ANSI keyboards, left of it on ISO ones.
        Semicolon,      ///< The key right of L (; on a US layout).
        Apostrophe,     ///< The second key right of L (' on a US layout).
        Grave,          ///< The key left of 1 (` on a US layout).
        Comma,          ///< The key right of M (, on a US layout).
        Period,         ///< The second key right of M (. on a US layout).
        Slash,          ///< The third key right of M (/ on a US layout).
        NonUsBackslash, ///< The ISO keyboard's key between the left Shift and Z.
        F1,             ///< The function keys F1 to F24, consecutive.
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
        F16,
        F17,
        F18,
        F19,
        F20,
        F21,
        F22,
        F23,
        F24,
        CapsLock,       ///< Caps Lock.
        PrintScreen,    ///< Print Screen (System Request).
        ScrollLock,     ///< Scroll Lock.
        Pause,          ///< Pause (Break).
        Insert,         ///< Insert of the navigation block.
        Home,           ///< Home of the navigation block.
        PageUp,         ///< Page Up of the navigation block.
        Delete,         ///< Delete of the navigation block.
        End,            ///< End of the navigation block.
        PageDown,       ///< Page Down of the navigation block.
        Right,          ///< The right arrow.
        Left,           ///< The left arrow.
        Down,           ///< The down arrow.
        Up,             ///< The up arrow.
        NumLock,        ///< Num Lock.
        NumpadDivide,   ///< / on the keypad.
        NumpadMultiply, ///< * on the keypad.
        NumpadMinus,    ///< - on the keypad.
        NumpadPlus,     ///< + on the keypad.
        NumpadEqual,    ///< = on the keypad, where a keyboard has one.
        NumpadEnter,    ///< Enter on the keypad.
        NumpadDecimal,  ///< The decimal point on the keypad.
        Numpad0,        ///< 0 on the keypad (the digits up to Numpad9 follow).
        Numpad1,
        Numpad2,
        Numpad3,
        Numpad4,
        Numpad5,
        Numpad6,
        Numpad7,
        Numpad8,
        Numpad9,
        Application,  ///< The application (menu) key.
        LeftControl,  ///< The left Control key.
        LeftShift,    ///< The left Shift key.
        LeftAlt,      ///< The left Alt key.
        LeftSystem,   ///< The left Windows key.
        RightControl, ///< The right Control key.
        RightShift,   ///< The right Shift key.
        RightAlt,     ///< The right Alt key (AltGr on many layouts).
        RightSystem   ///< The right Windows key.
    };

    /// \brief Whether the key is held down now.
    ///
    /// The left and right modifier keys are told apart. The state is the
    /// system's, read at the call: it does not wait for a window's messages
    /// to be dispatched.
    /// \param key the key
    /// \return true while it is down; false for Key::Unknown
    static bool isKeyPressed(Key key);

    /// \brief Whether the physical key is held down now.
    ///
    /// Like isKeyPressed(Key), by the key's place instead of its code in the
    /// layout.
    /// \param scancode the physical key
    /// \return true while it is down; false for Scancode::Unknown
    static bool isKeyPressed(Scancode scancode);

    /// \brief The code the current layout gives a physical key.
    ///
    /// On a French layout Scancode::Q gives Key::A.
    /// \param scancode the physical key
    /// \return its code; Key::Unknown when the layout gives it none the
    ///         library knows, or for Scancode::Unknown
    static Key localize(Scancode scancode);

    /// \brief The physical key that gives a code in the current layout.
    ///
    /// The inverse of localize: on a French layout Key::A is Scancode::Q.
    /// \param key the code
    /// \return the physical key; Scancode::Unknown when no key of the layout
    ///         gives that code, or for Key::Unknown
    static Scancode delocalize(Key key);

    /// \brief A physical key's name for showing to the user.
    ///
    /// The name is the system's, in the current layout and the system's
    /// language: the character the key types for a printable one ("Q" or,
    /// on a French layout, "A" for Scancode::Q), a word for the others
    /// ("Enter", "Space", "Page Up"). The words differ between platforms; a
    /// program shows the name and does not compare it.
    /// \param scancode the physical key
    /// \return its name; empty for Scancode::Unknown or a key the system
    ///         has no name for
    static String getDescription(Scancode scancode);
};

} // namespace kx
