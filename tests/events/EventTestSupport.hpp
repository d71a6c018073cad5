// Helpers shared by the event tests: a native window whose own procedure logs
// what reaches it, readable event descriptions and the expected-event builders.
#pragma once

#include "WindowImpl.hpp"

#include <kelmo/window/Event.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace eventtest
{

inline std::string describe(const kx::Event& event)
{
    using kx::EventType;
    std::ostringstream out;
    switch (event.type)
    {
    case EventType::Closed:
        out << "Closed";
        break;
    case EventType::Resized:
        out << "Resized " << event.size.width << "x" << event.size.height;
        break;
    case EventType::FocusLost:
        out << "FocusLost";
        break;
    case EventType::FocusGained:
        out << "FocusGained";
        break;
    case EventType::TextEntered:
        out << "TextEntered U+" << std::hex << event.text.unicode;
        break;
    case EventType::KeyPressed:
    case EventType::KeyReleased:
        out << (event.type == EventType::KeyPressed ? "KeyPressed" : "KeyReleased") << " code "
            << static_cast<int>(event.key.code) << " alt " << event.key.alt << " control "
            << event.key.control << " shift " << event.key.shift << " system " << event.key.system;
        break;
    case EventType::MouseWheelStepped:
        out << "MouseWheelStepped " << event.mouseWheel.delta << " at " << event.mouseWheel.x << ","
            << event.mouseWheel.y;
        break;
    case EventType::MouseWheelScrolled:
        out << "MouseWheelScrolled wheel " << static_cast<int>(event.mouseWheelScroll.wheel) << " "
            << event.mouseWheelScroll.delta << " at " << event.mouseWheelScroll.x << ","
            << event.mouseWheelScroll.y;
        break;
    case EventType::MouseButtonPressed:
    case EventType::MouseButtonReleased:
        out << (event.type == EventType::MouseButtonPressed ? "MouseButtonPressed"
                                                            : "MouseButtonReleased")
            << " button " << static_cast<int>(event.mouseButton.button) << " at "
            << event.mouseButton.x << "," << event.mouseButton.y;
        break;
    case EventType::MouseMoved:
        out << "MouseMoved " << event.mouseMove.x << "," << event.mouseMove.y;
        break;
    case EventType::MouseEntered:
        out << "MouseEntered";
        break;
    case EventType::MouseLeft:
        out << "MouseLeft";
        break;
    default:
        out << "type " << static_cast<unsigned>(event.type);
        break;
    }
    return out.str();
}

inline std::vector<std::string> describe(const std::vector<kx::Event>& events)
{
    std::vector<std::string> lines;
    for (const kx::Event& event : events)
        lines.push_back(describe(event));
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "    " + line + "\n";
    return text.empty() ? "    (none)\n" : text;
}

// Compares in order and, on a mismatch, shows both sequences whole.
inline ::testing::AssertionResult sameEvents(const std::vector<kx::Event>& expected,
                                             const std::vector<kx::Event>& actual)
{
    const auto expectedLines = describe(expected);
    const auto actualLines = describe(actual);
    if (expectedLines == actualLines)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected events:\n"
                                         << joined(expectedLines) << "actual events:\n"
                                         << joined(actualLines);
}

inline std::vector<kx::Event> drain(kx::priv::WindowImpl& impl)
{
    std::vector<kx::Event> events;
    kx::Event event;
    while (impl.popEvent(event))
        events.push_back(event);
    return events;
}

// Builders for expected events.
inline kx::Event plain(kx::EventType type)
{
    kx::Event event{};
    event.type = type;
    return event;
}

inline kx::Event resized(unsigned width, unsigned height)
{
    kx::Event event = plain(kx::EventType::Resized);
    event.size = {width, height};
    return event;
}

inline kx::Event text(std::uint32_t unicode)
{
    kx::Event event = plain(kx::EventType::TextEntered);
    event.text.unicode = unicode;
    return event;
}

struct Modifiers
{
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool system = false;
};

inline kx::Event key(kx::EventType type, kx::Key code, Modifiers modifiers = {})
{
    kx::Event event = plain(type);
    event.key = {code,
                 modifiers.alt,
                 modifiers.control,
                 modifiers.shift,
                 modifiers.system,
                 kx::Keyboard::Scancode::Unknown};
    return event;
}

inline kx::Event pressed(kx::Key code, Modifiers modifiers = {})
{
    return key(kx::EventType::KeyPressed, code, modifiers);
}

inline kx::Event released(kx::Key code, Modifiers modifiers = {})
{
    return key(kx::EventType::KeyReleased, code, modifiers);
}

inline kx::Event button(kx::EventType type, kx::MouseButton which, int x, int y)
{
    kx::Event event = plain(type);
    event.mouseButton = {which, x, y};
    return event;
}

inline kx::Event moved(int x, int y)
{
    kx::Event event = plain(kx::EventType::MouseMoved);
    event.mouseMove = {x, y};
    return event;
}

inline kx::Event stepped(int delta, int x, int y)
{
    kx::Event event = plain(kx::EventType::MouseWheelStepped);
    event.mouseWheel = {delta, x, y};
    return event;
}

inline kx::Event scrolled(kx::MouseWheel wheel, float delta, int x, int y)
{
    kx::Event event = plain(kx::EventType::MouseWheelScrolled);
    event.mouseWheelScroll = {wheel, delta, x, y};
    return event;
}

// Two signed 16-bit coordinates packed as in mouse messages.
inline LPARAM point(int x, int y)
{
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(x)) |
                               (static_cast<DWORD>(static_cast<WORD>(y)) << 16));
}

// The lParam of a key message: repeat count 1, the scan code, the extended-key
// bit, whether the key was already down, and whether it is going up.
inline LPARAM keyParam(unsigned scanCode, bool extended = false, bool wasDown = false,
                       bool goingUp = false)
{
    return static_cast<LPARAM>(1u | (scanCode << 16) | (extended ? 1u << 24 : 0u) |
                               (wasDown ? 1u << 30 : 0u) | (goingUp ? 1u << 31 : 0u));
}

// What the application's own procedure saw: each message with the number of
// events queued at that moment, which shows the translation ran first.
struct Delivery
{
    UINT message;
    std::size_t queuedEvents;
    HCURSOR cursor;
    HWND capture;
};

// A top-level window of the test's own class, with a 300 x 200 client area.
// Its procedure logs every message and keeps WM_CLOSE from destroying it.
class TestWindow
{
public:
    static constexpr int clientWidth = 300;
    static constexpr int clientHeight = 200;

    TestWindow();
    ~TestWindow();

    HWND handle() const { return window; }
    // Takes the window over and forgets what the takeover itself produced.
    kx::priv::WindowImpl& takeOver();
    void release();
    kx::priv::WindowImpl* impl() const { return implementation.get(); }
    // Delivers the pending posted messages of the thread.
    static void pump();
    const std::vector<Delivery>& deliveries() const;
    void clearDeliveries();
    static WNDPROC procedure();

private:
    HWND window = nullptr;
    std::unique_ptr<kx::priv::WindowImpl> implementation;
};

} // namespace eventtest
