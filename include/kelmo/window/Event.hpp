#pragma once

/// \file
/// What happens to a window.

#include <kelmo/window/Joystick.hpp>
#include <kelmo/window/Keyboard.hpp>
#include <kelmo/window/Mouse.hpp>

#include <cstdint>

namespace kx
{

/// \brief The kind of an Event, which also names the member of its union
///        that holds the details.
enum class EventType : std::uint32_t
{
    Closed = 0,                  ///< The window was asked to close.
    Resized = 1,                 ///< The client area changed size (Event::size).
    FocusLost = 2,               ///< The window lost the keyboard focus.
    FocusGained = 3,             ///< The window gained the keyboard focus.
    TextEntered = 4,             ///< A character was typed (Event::text).
    KeyPressed = 5,              ///< A key went down, or repeated (Event::key).
    KeyReleased = 6,             ///< A key went up (Event::key).
    MouseWheelStepped = 7,       ///< The vertical wheel turned whole notches (Event::mouseWheel).
    MouseWheelScrolled = 8,      ///< A wheel turned (Event::mouseWheelScroll).
    MouseButtonPressed = 9,      ///< A button went down (Event::mouseButton).
    MouseButtonReleased = 10,    ///< A button went up (Event::mouseButton).
    MouseMoved = 11,             ///< The cursor moved over the client area, or anywhere while
                                 ///< the window holds the mouse capture (Event::mouseMove).
    MouseEntered = 12,           ///< The cursor entered the client area.
    MouseLeft = 13,              ///< The cursor left the client area.
    JoystickConnected = 14,      ///< A joystick was plugged in (Event::joystickConnect).
    JoystickDisconnected = 15,   ///< A joystick was unplugged (Event::joystickConnect).
    JoystickButtonPressed = 16,  ///< A joystick button went down (Event::joystickButton).
    JoystickButtonReleased = 17, ///< A joystick button went up (Event::joystickButton).
    JoystickMoved = 18,      ///< An axis moved past the window's threshold (Event::joystickMove).
    ContentScaleChanged = 19 ///< The window's content scale changed (Event::contentScale).
};

/// \brief What happened to a window, taken with Window::pollEvent or
///        Window::waitEvent.
///
/// `type` selects the member of the union that carries the details; the
/// other members hold no defined value. Positions are in pixels relative to
/// the client area's top-left corner.
///
/// A window keeps the events it has not handed out yet in arrival order, up to
/// 4096 of them: a program that does not read them loses the oldest first.
///
/// Joystick events come only to windows the library created: pollEvent, and
/// waitEvent before it blocks, after each native message and every 20 ms
/// while none comes, compare the joysticks with what the window saw last.
/// For each joystick in turn a connection comes before its buttons and axes;
/// a disconnection comes last, after releases of the buttons that were still
/// down.
///
/// ContentScaleChanged comes only to windows the library created, when the
/// display's scale for the window changes (on Windows WM_DPICHANGED, on X11 a
/// new Xft.dpi resource). The library does not resize the window: sizes stay
/// in pixels, and a program that wants its window to look the same size
/// resizes it itself (Window::setSize).
struct Event
{
    /// \brief Details of EventType::Resized.
    struct SizeEvent
    {
        std::uint32_t width;  ///< New client width in pixels.
        std::uint32_t height; ///< New client height in pixels.
    };

    /// \brief Details of EventType::KeyPressed and EventType::KeyReleased.
    struct KeyEvent
    {
        Key code;     ///< The key; Key::Unknown for keys without a code.
        bool alt;     ///< Whether an Alt key was down.
        bool control; ///< Whether a Control key was down.
        bool shift;   ///< Whether a Shift key was down.
        bool system;  ///< Whether a Windows key was down.
        /// The physical key, whatever the layout; Keyboard::Scancode::Unknown
        /// for keys without one.
        Keyboard::Scancode scancode;
    };

    /// \brief Details of EventType::TextEntered.
    struct TextEvent
    {
        std::uint32_t unicode; ///< The character typed, as a code point.
    };

    /// \brief Details of EventType::MouseMoved.
    struct MouseMoveEvent
    {
        std::int32_t x; ///< Cursor x in client pixels.
        std::int32_t y; ///< Cursor y in client pixels.
    };

    /// \brief Details of EventType::MouseButtonPressed and
    ///        EventType::MouseButtonReleased.
    struct MouseButtonEvent
    {
        MouseButton button; ///< The button.
        std::int32_t x;     ///< Cursor x in client pixels.
        std::int32_t y;     ///< Cursor y in client pixels.
    };

    /// \brief Details of EventType::MouseWheelStepped.
    struct MouseWheelEvent
    {
        std::int32_t delta; ///< Whole notches, positive away from the user.
        std::int32_t x;     ///< Cursor x in client pixels.
        std::int32_t y;     ///< Cursor y in client pixels.
    };

    /// \brief Details of EventType::MouseWheelScrolled.
    struct MouseWheelScrollEvent
    {
        MouseWheel wheel; ///< Which wheel turned.
        /// Notches, fractional on fine wheels; vertical: positive away from
        /// the user, horizontal: positive to the left.
        float delta;
        std::int32_t x; ///< Cursor x in client pixels.
        std::int32_t y; ///< Cursor y in client pixels.
    };

    /// \brief Details of EventType::JoystickConnected and
    ///        EventType::JoystickDisconnected.
    struct JoystickConnectEvent
    {
        unsigned int joystickId; ///< The joystick, from 0 to Joystick::Count - 1.
    };

    /// \brief Details of EventType::JoystickButtonPressed and
    ///        EventType::JoystickButtonReleased.
    struct JoystickButtonEvent
    {
        unsigned int joystickId; ///< The joystick, from 0 to Joystick::Count - 1.
        unsigned int button;     ///< The button, from 0 to Joystick::ButtonCount - 1.
    };

    /// \brief Details of EventType::JoystickMoved.
    struct JoystickMoveEvent
    {
        unsigned int joystickId; ///< The joystick, from 0 to Joystick::Count - 1.
        Joystick::Axis axis;     ///< The axis that moved.
        float position;          ///< Its new position, from -100 to 100.
    };

    /// \brief Details of EventType::ContentScaleChanged.
    struct ContentScaleEvent
    {
        float scale; ///< The new content scale, as Window::getContentScale gives it.
    };

    EventType type; ///< What happened; selects the member of the union.
    union
    {
        SizeEvent size;                         ///< For Resized.
        KeyEvent key;                           ///< For KeyPressed and KeyReleased.
        TextEvent text;                         ///< For TextEntered.
        MouseMoveEvent mouseMove;               ///< For MouseMoved.
        MouseButtonEvent mouseButton;           ///< For the two button events.
        MouseWheelEvent mouseWheel;             ///< For MouseWheelStepped.
        MouseWheelScrollEvent mouseWheelScroll; ///< For MouseWheelScrolled.
        JoystickConnectEvent joystickConnect;   ///< For the two connection events.
        JoystickButtonEvent joystickButton;     ///< For the two joystick button events.
        JoystickMoveEvent joystickMove;         ///< For JoystickMoved.
        ContentScaleEvent contentScale;         ///< For ContentScaleChanged.
    };
};

} // namespace kx
