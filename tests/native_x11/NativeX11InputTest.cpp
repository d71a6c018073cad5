// Input and window manager requests reaching a library-made X window:
// through XTest (a person's keys and buttons), the layout set with
// setxkbmap, and client messages as a window manager sends them.
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "NativeX11Support.hpp"

#include "x11/Display.hpp"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
// Feeds a window keys, buttons, pointer moves, focus changes and client messages from a second X
// connection, then checks the events and real-time state that the window's side reports. The input
// tests start from this fixture: its constructor shows the window, waits for the server to map it,
// gives it the focus and empties the event list, so later events come from the test's own input.
// Requests go out on the test's connection, XSync makes the server process them, and pumpUntil
// gathers the window's events until a condition holds. Layout, focus and pointer belong to the
// server, so changing them reaches beyond one window.
struct FocusedWindow
{
    // The two waits are recorded in flags rather than asserted here, because GoogleTest's fatal
    // assertions return from the function and so cannot be used in a constructor. The tests that
    // rely on key or crossing events assert both flags before they send input.
    FocusedWindow() : window(kx::VideoMode(200, 150, 32), "input")
    {
        window.setVisible(true);
        // A mapped window counts as viewable only when its ancestors are mapped too. The server
        // answers XSetInputFocus on a window that is not viewable with a BadMatch error, so the
        // focus request below has to wait for this.
        auto mapped = [&]
        {
            XWindowAttributes attributes{};
            XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
            return attributes.map_state == IsViewable;
        };
        viewable = pumpUntil(window, events, mapped);
        XSetInputFocus(test.display, window.getSystemHandle(), RevertToPointerRoot, CurrentTime);
        XSync(test.display, False);
        // Fake keys go to whichever window has the focus on the server, so a test that typed
        // before this event could not count on its keys arriving here.
        focused = pumpUntil(window, events,
                            [&] { return findEvent(events, kx::EventType::FocusGained); });
        // Drops the events of showing and focusing the window. A test that later looks for
        // FocusGained or FocusLost would otherwise find the one from this setup.
        events.clear();
    }

    // Types the key that carries the symbol, without touching modifiers: XK_b with Shift already
    // held gives a capital B. The symbol is looked up in this connection's idea of the layout,
    // which gives 0 if no key has it. On return the server has processed the press and the
    // release, but the window has not necessarily read them yet.
    void pressAndRelease(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(test.display, symbol);
        XTestFakeKeyEvent(test.display, code, True, 0);
        XTestFakeKeyEvent(test.display, code, False, 0);
        XSync(test.display, False);
    }

    // Pumps until the list holds at least this many releases in total, counting those already
    // there, so callers clear the list first. A release is the last event of a keystroke: once it
    // is in, the press and its text are in as well. Shift held around one letter needs a count of
    // 2.
    bool waitForReleases(std::size_t count)
    {
        return pumpUntil(window, events,
                         [&]
                         {
                             std::size_t releases = 0;
                             for (const kx::Event& event : events)
                                 releases += event.type == kx::EventType::KeyReleased;
                             return releases >= count;
                         });
    }

    // Joins the characters of the collected text events in the order they came; keys that type
    // nothing add nothing, so a lone F5 gives an empty string.
    std::u32string text() const
    {
        std::u32string typed;
        for (const kx::Event& event : events)
            if (event.type == kx::EventType::TextEntered)
                typed += static_cast<char32_t>(event.text.unicode);
        return typed;
    }

    // Declared before the window, so the connection is open before the window is made and closes
    // after the window is gone.
    TestDisplay test;
    kx::Window window;
    // Grows with each pump until a test clears it, so a count taken from it covers everything
    // since the last clear.
    std::vector<kx::Event> events;
    bool viewable = false;
    bool focused = false;
};

// Types each key alone and compares the press, the release and the text. Enter and Escape count as
// typing the control characters U+000D and U+001B, while F5, Left and Shift must give no text
// event at all.
TEST(X11Input, KeysGiveTheirCodesAndText)
{
    struct Case
    {
        KeySym symbol;
        kx::Key key;
        std::u32string text;
    };
    const Case cases[] = {
        {XK_a, kx::Key::A, U"a"},
        {XK_z, kx::Key::Z, U"z"},
        {XK_5, kx::Key::Num5, U"5"},
        {XK_Return, kx::Key::Enter, U"\r"},
        {XK_space, kx::Key::Space, U" "},
        {XK_F5, kx::Key::F5, U""},
        {XK_Left, kx::Key::Left, U""},
        {XK_Escape, kx::Key::Escape, U"\x1b"},
        {XK_Shift_L, kx::Key::LeftShift, U""},
    };
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    for (const Case& c : cases)
    {
        // Without this the releases of the case before would satisfy the wait at once, and its
        // press would be compared with this key.
        input.events.clear();
        input.pressAndRelease(c.symbol);
        ASSERT_TRUE(input.waitForReleases(1)) << c.symbol;
        const kx::Event* pressed = findEvent(input.events, kx::EventType::KeyPressed);
        // Needs no null check, since the wait above succeeded only after counting a release.
        const kx::Event* released = findEvent(input.events, kx::EventType::KeyReleased);
        ASSERT_NE(pressed, nullptr) << c.symbol;
        EXPECT_EQ(pressed->key.code, c.key) << c.symbol;
        EXPECT_EQ(released->key.code, c.key) << c.symbol;
        EXPECT_EQ(input.text(), c.text) << c.symbol;
    }
}

// Holds Shift around one letter, so the list ends up with two presses and two releases, and the
// only text must be the capital.
TEST(X11Input, ShiftedKeyReportsShiftAndTheCapital)
{
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    XTestFakeKeyEvent(display, shift, True, 0);
    // The Shift press before this is still unsent or in flight, but requests of one connection are
    // processed in order, so the XSync in here delivers Shift first and the letter after it.
    input.pressAndRelease(XK_b);
    XTestFakeKeyEvent(display, shift, False, 0);
    XSync(display, False);
    // Two releases: the letter's and then Shift's.
    ASSERT_TRUE(input.waitForReleases(2));
    // Searched by key code as well as type, because Shift's own press is in the list before the
    // letter's.
    const kx::Event* letter = nullptr;
    for (const kx::Event& event : input.events)
        if (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::B)
            letter = &event;
    ASSERT_NE(letter, nullptr);
    EXPECT_TRUE(letter->key.shift);
    EXPECT_FALSE(letter->key.control);
    EXPECT_EQ(input.text(), U"B");
}

// A key held down repeats as presses (the server's own auto-repeat, seen by
// the test's connection too); with repeats off only the first counts.
TEST(X11Input, RepeatedPressesFollowTheRepeatSwitch)
{
    // A new window for each setting, so neither the switch nor collected events carry over from
    // the first round to the second.
    for (bool repeat : {true, false})
    {
        FocusedWindow input;
        ASSERT_TRUE(input.viewable && input.focused);
        input.window.setKeyRepeatEnabled(repeat);
        Display* display = input.test.display;
        // Event masks are kept per client, so selecting key presses here leaves the library's own
        // selection on the window as it was, and both connections get a copy of each press.
        XSelectInput(display, input.window.getSystemHandle(), KeyPressMask);
        const KeyCode code = XKeysymToKeycode(display, XK_x);
        XTestFakeKeyEvent(display, code, True, 0);
        XSync(display, False);
        int serverPresses = 0;
        // Waits on the server's presses, not on the library's: three are the first press and two
        // repeats. With repeats off, this is what proves that there were repeats to be dropped and
        // that a single reported press is no accident of timing.
        ASSERT_TRUE(pumpUntil(input.window, input.events,
                              [&]
                              {
                                  // XPending keeps XNextEvent from blocking when the queue is
                                  // empty, which would stop the pumping of the window as well.
                                  while (XPending(display))
                                  {
                                      XEvent event;
                                      XNextEvent(display, &event);
                                      serverPresses += event.type == KeyPress;
                                  }
                                  return serverPresses >= 3;
                              }));
        XTestFakeKeyEvent(display, code, False, 0);
        XSync(display, False);
        ASSERT_TRUE(input.waitForReleases(1));
        std::size_t presses = 0;
        for (const kx::Event& event : input.events)
            presses += event.type == kx::EventType::KeyPressed;
        // The exact number is open, since more repeats can come between the third press and the
        // release. The text must still match it: 4 presses give "xxxx".
        if (repeat)
        {
            EXPECT_GE(presses, 3u);
            EXPECT_EQ(input.text(), std::u32string(presses, U'x'));
        }
        else
        {
            EXPECT_EQ(presses, 1u);
            EXPECT_EQ(input.text(), U"x");
        }
        const kx::Event* released = findEvent(input.events, kx::EventType::KeyReleased);
        std::size_t releases = 0;
        for (const kx::Event& event : input.events)
            releases += event.type == kx::EventType::KeyReleased;
        EXPECT_EQ(releases, 1u); // no release between repeats
        EXPECT_EQ(released->key.code, kx::Key::X);
    }
}

// Covers the pointer in one window: entering and moving, the nine buttons, of which 4 to 7 are
// wheel directions in X, then leaving and setting the position.
TEST(X11Input, ButtonsWheelsAndCrossings)
{
    struct Case
    {
        unsigned button;
        // Decides which fields are compared: mouseButton for a button press, wheel and delta for a
        // scroll. The fields of the other kind are left at their zero values in the table.
        kx::EventType type;
        kx::MouseButton mouseButton;
        kx::MouseWheel wheel;
        float delta;
    };
    const Case cases[] = {
        {1, kx::EventType::MouseButtonPressed, kx::MouseButton::Left, {}, 0},
        {2, kx::EventType::MouseButtonPressed, kx::MouseButton::Middle, {}, 0},
        {3, kx::EventType::MouseButtonPressed, kx::MouseButton::Right, {}, 0},
        {8, kx::EventType::MouseButtonPressed, kx::MouseButton::Extra1, {}, 0},
        {9, kx::EventType::MouseButtonPressed, kx::MouseButton::Extra2, {}, 0},
        {4, kx::EventType::MouseWheelScrolled, {}, kx::MouseWheel::Vertical, 1.f},
        {5, kx::EventType::MouseWheelScrolled, {}, kx::MouseWheel::Vertical, -1.f},
        {6, kx::EventType::MouseWheelScrolled, {}, kx::MouseWheel::Horizontal, 1.f},
        {7, kx::EventType::MouseWheelScrolled, {}, kx::MouseWheel::Horizontal, -1.f},
    };
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    const kx::Vector2i origin = input.window.getPosition();
    // The first move takes the pointer 300 pixels right and down of the origin, outside the 200 by
    // 150 window, so the second one crosses the border even if the pointer happened to start
    // inside. A screen of -1 means the one the pointer is on.
    XTestFakeMotionEvent(display, -1, origin.x + 300, origin.y + 300, 0);
    XTestFakeMotionEvent(display, -1, origin.x + 40, origin.y + 30, 0);
    XSync(display, False);
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&]
                          {
                              return findEvent(input.events, kx::EventType::MouseEntered) &&
                                     findEvent(input.events, kx::EventType::MouseMoved);
                          }));
    const kx::Event* moved = findEvent(input.events, kx::EventType::MouseMoved);
    // Events count from the window's corner, so the screen position origin.x + 40, origin.y + 30
    // arrives as 40, 30.
    EXPECT_EQ(moved->mouseMove.x, 40);
    EXPECT_EQ(moved->mouseMove.y, 30);
    EXPECT_EQ(kx::Mouse::getPosition(input.window), kx::Vector2i(40, 30));
    for (const Case& c : cases)
    {
        input.events.clear();
        XTestFakeButtonEvent(display, c.button, True, 0);
        XTestFakeButtonEvent(display, c.button, False, 0);
        XSync(display, False);
        ASSERT_TRUE(
            pumpUntil(input.window, input.events, [&] { return findEvent(input.events, c.type); }))
            << c.button;
        const kx::Event& event = *findEvent(input.events, c.type);
        if (c.type == kx::EventType::MouseButtonPressed)
        {
            EXPECT_EQ(event.mouseButton.button, c.mouseButton) << c.button;
            EXPECT_EQ(event.mouseButton.x, 40);
            // The press and the release are processed before the wait begins, so the release is
            // expected in the list along with the press.
            EXPECT_NE(findEvent(input.events, kx::EventType::MouseButtonReleased), nullptr);
            continue;
        }
        EXPECT_EQ(event.mouseWheelScroll.wheel, c.wheel) << c.button;
        EXPECT_EQ(event.mouseWheelScroll.delta, c.delta) << c.button;
        EXPECT_EQ(kx::Vector2i(event.mouseWheelScroll.x, event.mouseWheelScroll.y),
                  kx::Vector2i(40, 30))
            << c.button;
        // A vertical notch is told twice, as a scroll and as a step with a whole number; a
        // horizontal one only as a scroll. Button 5 has delta -1, so its step is -1, and button 6
        // must leave this null.
        const kx::Event* stepped = findEvent(input.events, kx::EventType::MouseWheelStepped);
        EXPECT_EQ(stepped != nullptr, c.wheel == kx::MouseWheel::Vertical) << c.button;
        if (stepped)
        {
            EXPECT_EQ(stepped->mouseWheel.delta, c.delta > 0 ? 1 : -1);
        }
    }
    // One notch a click of the wheel, none for the button's release: a click
    // of the left button afterwards marks the end.
    input.events.clear();
    for (unsigned button : {4u, 1u})
    {
        XTestFakeButtonEvent(display, button, True, 0);
        XTestFakeButtonEvent(display, button, False, 0);
    }
    XSync(display, False);
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&]
                          { return findEvent(input.events, kx::EventType::MouseButtonReleased); }));
    std::size_t notches = 0;
    for (const kx::Event& event : input.events)
        notches += event.type == kx::EventType::MouseWheelScrolled;
    EXPECT_EQ(notches, 1u);
    input.events.clear();
    // Without a window the position is the screen's, so the pointer jumps out and the window hears
    // it leave. With a window, as below, it counts from that window's corner.
    kx::Mouse::setPosition(kx::Vector2i(500, 400));
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&] { return findEvent(input.events, kx::EventType::MouseLeft); }));
    EXPECT_EQ(kx::Mouse::getPosition(), kx::Vector2i(500, 400));
    kx::Mouse::setPosition(kx::Vector2i(7, 9), input.window);
    EXPECT_EQ(kx::Mouse::getPosition(input.window), kx::Vector2i(7, 9));
}

// Asks for keys and buttons directly, without pumping the window once between input and question,
// so the answers have to come from the server's state and not from events already read.
TEST(X11Input, RealTimeStateFollowsTheServer)
{
    FocusedWindow input;
    Display* display = input.test.display;
    // Keys in each byte of the server's key map, the last of each run of
    // keys among them.
    struct KeyCase
    {
        KeySym symbol;
        kx::Key key;
    };
    const KeyCase keys[] = {{XK_a, kx::Key::A},         {XK_z, kx::Key::Z},
                            {XK_9, kx::Key::Num9},      {XK_Escape, kx::Key::Escape},
                            {XK_space, kx::Key::Space}, {XK_F12, kx::Key::F12}};
    for (const KeyCase& c : keys)
    {
        const KeyCode code = XKeysymToKeycode(display, c.symbol);
        XTestFakeKeyEvent(display, code, True, 0);
        // The question that follows does not go through this connection. Without the sync the fake
        // press could still sit in this connection's buffer when the state is read.
        XSync(display, False);
        EXPECT_TRUE(kx::Keyboard::isKeyPressed(c.key)) << c.symbol;
        XTestFakeKeyEvent(display, code, False, 0);
        XSync(display, False);
        EXPECT_FALSE(kx::Keyboard::isKeyPressed(c.key)) << c.symbol;
    }
    // X numbers the middle button 2 and the right one 3. Asking for the other button too catches
    // the two being swapped, which a check of the pressed one alone would show less plainly.
    for (unsigned button : {2u, 3u})
    {
        const kx::MouseButton which =
            button == 2 ? kx::MouseButton::Middle : kx::MouseButton::Right;
        const kx::MouseButton other =
            button == 2 ? kx::MouseButton::Right : kx::MouseButton::Middle;
        XTestFakeButtonEvent(display, button, True, 0);
        XSync(display, False);
        EXPECT_TRUE(kx::Mouse::isButtonPressed(which)) << button;
        EXPECT_FALSE(kx::Mouse::isButtonPressed(other)) << button;
        XTestFakeButtonEvent(display, button, False, 0);
        XSync(display, False);
        EXPECT_FALSE(kx::Mouse::isButtonPressed(which)) << button;
    }
    // Both Shift keys set the same modifier bit in X, so telling right from left takes the state
    // of the key itself. The left button is held at the same time to see that keys and buttons do
    // not disturb each other.
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_R);
    XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XSync(display, False);
    EXPECT_TRUE(kx::Keyboard::isKeyPressed(kx::Key::RightShift));
    EXPECT_FALSE(kx::Keyboard::isKeyPressed(kx::Key::LeftShift));
    EXPECT_TRUE(kx::Mouse::isButtonPressed(kx::MouseButton::Left));
    XTestFakeKeyEvent(display, shift, False, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    EXPECT_FALSE(kx::Keyboard::isKeyPressed(kx::Key::RightShift));
    EXPECT_FALSE(kx::Mouse::isButtonPressed(kx::MouseButton::Left));
}

// Physical keys by their kernel codes (the X key code less 8 on Xvfb), with
// the US layout's code and name for each, extended keys among them.
TEST(X11Input, KeysGiveTheirScancodesCodesAndNames)
{
    using Scancode = kx::Keyboard::Scancode;
    struct Case
    {
        unsigned linuxCode;
        Scancode scancode;
        kx::Key key;
        const char* name;
    };
    // Pairs that share a meaning but not a place are here on purpose: the two Enter keys give the
    // same key code with different scan codes, while the two Control keys differ in both.
    const Case cases[] = {
        {16, Scancode::Q, kx::Key::Q, "Q"},
        {30, Scancode::A, kx::Key::A, "A"},
        {2, Scancode::Num1, kx::Key::Num1, "1"},
        {39, Scancode::Semicolon, kx::Key::Semicolon, ";"},
        {28, Scancode::Enter, kx::Key::Enter, "Enter"},
        {96, Scancode::NumpadEnter, kx::Key::Enter, "Keypad Enter"},
        {29, Scancode::LeftControl, kx::Key::LeftControl, "Left Control"},
        {97, Scancode::RightControl, kx::Key::RightControl, "Right Control"},
        {54, Scancode::RightShift, kx::Key::RightShift, "Right Shift"},
        {110, Scancode::Insert, kx::Key::Insert, "Insert"},
        {111, Scancode::Delete, kx::Key::Delete, "Delete"},
        {105, Scancode::Left, kx::Key::Left, "Left"},
        {103, Scancode::Up, kx::Key::Up, "Up"},
        {98, Scancode::NumpadDivide, kx::Key::Divide, "Keypad /"},
        {71, Scancode::Numpad7, kx::Key::Numpad7, "Keypad 7"},
        {59, Scancode::F1, kx::Key::F1, "F1"},
        {57, Scancode::Space, kx::Key::Space, "Space"},
        {86, Scancode::NonUsBackslash, kx::Key::Unknown, "<"},
    };
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    for (const Case& c : cases)
    {
        input.events.clear();
        // X key codes start at 8, so the kernel's 16 for Q becomes 24 and its 96 for the keypad's
        // Enter becomes 104.
        const unsigned code = c.linuxCode + 8;
        XTestFakeKeyEvent(display, code, True, 0);
        XSync(display, False);
        // The key stays down during this wait and the check after it, so the scan code can be seen
        // held; the release goes out only then and the same question must give false.
        ASSERT_TRUE(pumpUntil(input.window, input.events,
                              [&] { return findEvent(input.events, kx::EventType::KeyPressed); }))
            << code;
        EXPECT_TRUE(kx::Keyboard::isKeyPressed(c.scancode)) << code;
        XTestFakeKeyEvent(display, code, False, 0);
        XSync(display, False);
        ASSERT_TRUE(input.waitForReleases(1)) << code;
        EXPECT_FALSE(kx::Keyboard::isKeyPressed(c.scancode)) << code;
        // The release has to name the key as fully as the press does, with both the scan code and
        // the layout's key code.
        for (kx::EventType type : {kx::EventType::KeyPressed, kx::EventType::KeyReleased})
        {
            const kx::Event* event = findEvent(input.events, type);
            EXPECT_EQ(event->key.scancode, c.scancode) << code;
            EXPECT_EQ(event->key.code, c.key) << code;
        }
        EXPECT_EQ(kx::Keyboard::localize(c.scancode), c.key) << code;
        EXPECT_EQ(kx::Keyboard::getDescription(c.scancode).toUtf8(), c.name) << code;
        // Two cases cannot be turned back. Unknown names no key, and Enter belongs to two physical
        // keys while delocalize returns one scan code, the main Enter's, which its own case
        // checks.
        if (c.key == kx::Key::Unknown || c.scancode == Scancode::NumpadEnter)
            continue;
        EXPECT_EQ(kx::Keyboard::delocalize(c.key), c.scancode) << code;
    }
    EXPECT_TRUE(kx::Keyboard::getDescription(Scancode::Unknown).empty());
    EXPECT_EQ(kx::Keyboard::delocalize(kx::Key::Unknown), Scancode::Unknown);
}

// On a French layout the key right of Tab types A: its scan code stays Q.
TEST(X11Input, AnotherLayoutMovesTheCodesNotTheScancodes)
{
    using Scancode = kx::Keyboard::Scancode;
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    // A non-zero result means the layout was not set, so the test is skipped: the checks below
    // would say nothing about the library.
    if (std::system("setxkbmap -layout fr") != 0)
        GTEST_SKIP() << "setxkbmap could not set the French layout";
    TestDisplay fresh;
    Display* display = input.test.display;
    input.events.clear();
    // Sent by place, 16 + 8 = 24, and not by symbol: on the French layout the key that carries q
    // is another one.
    XTestFakeKeyEvent(display, 16 + 8, True, 0);
    XTestFakeKeyEvent(display, 16 + 8, False, 0);
    XSync(display, False);
    const bool released = input.waitForReleases(1);
    // The answers are taken while the French layout is active and compared only after the US one
    // is back. A failing ASSERT returns from the test at once, and the tests after it would then
    // run with the French layout.
    const kx::Key localized = kx::Keyboard::localize(Scancode::Q);
    const Scancode delocalized = kx::Keyboard::delocalize(kx::Key::A);
    const std::string name = kx::Keyboard::getDescription(Scancode::Q).toUtf8();
    // Asks for the key in the US M's place, which types a comma on the French layout.
    const std::string semicolonName = kx::Keyboard::getDescription(Scancode::M).toUtf8();
    std::system("setxkbmap -layout us");
    ASSERT_TRUE(released);
    const kx::Event* pressed = findEvent(input.events, kx::EventType::KeyPressed);
    ASSERT_NE(pressed, nullptr);
    // One key press, two answers: the code follows the layout and says A, the scan code follows
    // the place and says Q.
    EXPECT_EQ(pressed->key.code, kx::Key::A);
    EXPECT_EQ(pressed->key.scancode, Scancode::Q);
    EXPECT_EQ(localized, kx::Key::A);
    EXPECT_EQ(delocalized, Scancode::Q);
    EXPECT_EQ(name, "A");
    EXPECT_EQ(semicolonName, ",");
}

// A server whose key codes are not the kernel's (the xfree86 key codes): the
// XKB key names tell the keys, read again when the mapping changes. The
// right Control is key code 109 there, the kernel's Page Down 8 above.
TEST(X11Input, KeyNamesTellTheKeysOfOtherKeyCodes)
{
    using Scancode = kx::Keyboard::Scancode;
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    if (std::system("setxkbmap -keycodes xfree86 -layout us") != 0)
        GTEST_SKIP() << "setxkbmap could not set the xfree86 key codes";
    Display* display = input.test.display;
    input.events.clear();
    // Sent as a bare number because the two sets of key codes disagree on it. Subtracting 8 would
    // give 101, which is not the 97 that the kernel uses for the right Control.
    XTestFakeKeyEvent(display, 109, True, 0);
    XTestFakeKeyEvent(display, 109, False, 0);
    XSync(display, False);
    const bool released = input.waitForReleases(1);
    // Up was not typed here, so this shows that the other keys were matched by name again too, not
    // only the pressed one.
    const kx::Key up = kx::Keyboard::localize(Scancode::Up);
    // Puts the key codes back before the first assertion that could end the test, since the
    // setting is the whole server's.
    std::system("setxkbmap -keycodes evdev -layout us");
    ASSERT_TRUE(released);
    const kx::Event* pressed = findEvent(input.events, kx::EventType::KeyPressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->key.scancode, Scancode::RightControl);
    EXPECT_EQ(pressed->key.code, kx::Key::RightControl);
    EXPECT_EQ(up, kx::Key::Up);
    // Back on the kernel's codes.
    input.events.clear();
    // 97 + 8 = 105 is the right Control again. The same window has to follow this second change as
    // well, so what it learnt from the xfree86 names must not linger.
    XTestFakeKeyEvent(display, 97 + 8, True, 0);
    XTestFakeKeyEvent(display, 97 + 8, False, 0);
    XSync(display, False);
    ASSERT_TRUE(input.waitForReleases(1));
    pressed = findEvent(input.events, kx::EventType::KeyPressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->key.scancode, Scancode::RightControl);
}

// The German layout swaps Y and Z; its acute accent is a dead key that the
// input method composes with the next letter.
TEST(X11Input, ActiveLayoutAndDeadKeys)
{
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    // These three are looked up before the layout changes, so they stand for places on a US
    // keyboard. Pressed on the German one, the key of z types y.
    const KeyCode usZ = XKeysymToKeycode(display, XK_z);
    const KeyCode usE = XKeysymToKeycode(display, XK_e);
    const KeyCode usEqual = XKeysymToKeycode(display, XK_equal); // the dead acute on German
    if (std::system("setxkbmap -layout de") != 0)
        GTEST_SKIP() << "setxkbmap could not set the German layout";
    // A new connection reads the new mapping.
    TestDisplay fresh;
    // XKeysymToKeycode gives 0 for a symbol that no key has, so this makes sure that the German
    // layout with its dead accent is in force before anything is typed.
    ASSERT_NE(XKeysymToKeycode(fresh.display, XK_dead_acute), 0);
    input.events.clear();
    // Typed in this order: y, the dead acute, e. The accent gives no text alone; together with the
    // e it becomes one character.
    for (KeyCode code : {usZ, usEqual, usE})
    {
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
    }
    XSync(display, False);
    const bool released = input.waitForReleases(3);
    // A copy, because the list is cleared for the AltGr check that follows. It is put back further
    // down, as text() reads the fixture's own list.
    const std::vector<kx::Event> typed = input.events;
    // AltGr, the third level's shift there, is the right Alt, as a key and
    // in the real-time state.
    const KeyCode altGr = XKeysymToKeycode(fresh.display, XK_ISO_Level3_Shift);
    input.events.clear();
    XTestFakeKeyEvent(display, altGr, True, 0);
    XSync(display, False);
    // Kept as a value and checked later: a fatal assertion here would return with AltGr still held
    // and the German layout still set.
    const bool altGrPressed =
        pumpUntil(input.window, input.events,
                  [&] { return findEvent(input.events, kx::EventType::KeyPressed); });
    const bool altGrHeld = kx::Keyboard::isKeyPressed(kx::Key::RightAlt);
    const kx::Event* altGrEvent = findEvent(input.events, kx::EventType::KeyPressed);
    // Copied out of the event now, since the list it was found in is replaced before the
    // comparison. Unknown stands for no press, which then fails the comparison without a null
    // pointer being read.
    const kx::Key altGrKey = altGrEvent ? altGrEvent->key.code : kx::Key::Unknown;
    XTestFakeKeyEvent(display, altGr, False, 0);
    XSync(display, False);
    std::system("setxkbmap -layout us");
    EXPECT_TRUE(altGrPressed && altGrHeld);
    EXPECT_EQ(altGrKey, kx::Key::RightAlt);
    input.events = typed;
    ASSERT_TRUE(released);
    const kx::Event* first = findEvent(input.events, kx::EventType::KeyPressed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key.code, kx::Key::Y);
    // Three keys, two characters: the y, then U+00E9, which is the acute and the e composed.
    EXPECT_EQ(input.text(), U"y\u00e9");
    // One press for each of the three keys, the one that ends the
    // composition too; the composed text the input method hands over is no
    // key of its own.
    std::size_t presses = 0;
    kx::Key last = kx::Key::Unknown;
    // Counts presses and remembers the newest one, so a further press made up for the composed
    // character would show as a fourth, or as a last key other than E.
    for (const kx::Event& event : input.events)
        if (event.type == kx::EventType::KeyPressed)
        {
            ++presses;
            last = event.key.code;
        }
    EXPECT_EQ(presses, 3u);
    EXPECT_EQ(last, kx::Key::E);
}

// Sends the message a window manager sends when its close button is clicked. It is a request only:
// the window must report Closed and stay open.
TEST(X11WindowManager, DeleteRequestGivesClosed)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(100, 100, 32), "close");
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window.getSystemHandle();
    message.xclient.message_type = test.atom("WM_PROTOCOLS");
    // With format 32 Xlib takes the data from the long array, five values, even where a long has
    // 64 bits.
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(test.atom("WM_DELETE_WINDOW"));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever that client selected. This is how the library's connection gets a message sent from
    // this one.
    XSendEvent(test.display, window.getSystemHandle(), False, NoEventMask, &message);
    XSync(test.display, False);
    std::vector<kx::Event> events;
    EXPECT_TRUE(
        pumpUntil(window, events, [&] { return findEvent(events, kx::EventType::Closed); }));
    EXPECT_TRUE(window.isOpen()); // the program decides
}

// A window manager pings a window to learn whether its program still responds. The program answers
// by sending the same message to the root window, with the window field changed to the root.
TEST(X11WindowManager, PingIsAnsweredToTheRoot)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(100, 100, 32), "ping");
    const Window root = DefaultRootWindow(test.display);
    // Selected before the ping goes out, as the server does not keep an answer for clients that
    // had not asked for it. Substructure notification is what a client needs in order to hear
    // messages sent to the root this way.
    XSelectInput(test.display, root, SubstructureNotifyMask);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window.getSystemHandle();
    message.xclient.message_type = test.atom("WM_PROTOCOLS");
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(test.atom("_NET_WM_PING"));
    // The place of the timestamp. The answer must carry it back unchanged, so a recognisable
    // number tells this answer from other messages.
    message.xclient.data.l[1] = 4242;
    message.xclient.data.l[2] = static_cast<long>(window.getSystemHandle());
    XSendEvent(test.display, window.getSystemHandle(), False, NoEventMask, &message);
    XSync(test.display, False);
    std::vector<kx::Event> events;
    // Lives outside the lambda so that the matching event is still there for the checks: the
    // lambda returns as soon as it has read it and nothing overwrites it afterwards.
    XEvent reply{};
    auto answered = [&]
    {
        // The root's substructure events include other windows being made, moved or mapped, so
        // anything that is not the answer is read and passed over.
        while (XPending(test.display))
        {
            XNextEvent(test.display, &reply);
            if (reply.type == ClientMessage && reply.xclient.data.l[1] == 4242)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(pumpUntil(window, events, answered));
    EXPECT_EQ(reply.xclient.window, root);
    EXPECT_EQ(static_cast<Atom>(reply.xclient.data.l[0]), test.atom("_NET_WM_PING"));
}

// Resizes the window from another connection, so the library can learn of it only from the server.
// Width and height differ from each other and from the old 100 by 100, so swapped or stale values
// show.
TEST(X11WindowManager, ExternalResizeGivesResized)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(100, 100, 32), "resize");
    XResizeWindow(test.display, window.getSystemHandle(), 260, 140);
    XSync(test.display, False);
    std::vector<kx::Event> events;
    ASSERT_TRUE(
        pumpUntil(window, events, [&] { return findEvent(events, kx::EventType::Resized); }));
    const kx::Event* resized = findEvent(events, kx::EventType::Resized);
    EXPECT_EQ(resized->size.width, 260u);
    EXPECT_EQ(resized->size.height, 140u);
    EXPECT_EQ(window.getSize(), kx::Vector2u(260, 140));
}

// Where the pointer is on the screen.
kx::Vector2i pointerOnScreen(Display* display)
{
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    // Asked of the root window, so the position counts from the screen's corner. Xlib fills in the
    // other results as well and needs a place for each; only x and y are used. The call waits for
    // the server's answer, so moves sent earlier on this connection are already in it.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY,
                  &mask);
    return kx::Vector2i(x, y);
}

// A grabbed pointer sent to the screen's corner stays in the window while it
// has the focus; with the focus elsewhere it goes there, and the grab comes
// back with the focus.
TEST(X11Input, AGrabbedPointerStaysInTheWindowWhileItHasTheFocus)
{
    FocusedWindow focused;
    ASSERT_TRUE(focused.viewable && focused.focused);
    TestDisplay& test = focused.test;
    kx::Window& window = focused.window;
    // Override-redirect tells a window manager to leave the window alone, so it is mapped at once,
    // where it was put. It serves as the place where the focus goes when the tested window loses
    // it.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window other =
        XCreateWindow(test.display, DefaultRootWindow(test.display), 0, 0, 10, 10, 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(test.display, other);
    // The other window must be mapped before the first step gives it the focus, as only a viewable
    // window can take it.
    XSync(test.display, False);
    // Moves the focus and waits until the library has heard of it, since it can change its grab
    // only after that. The list is cleared first, or a focus event from an earlier step would end
    // the wait too soon. A failing ASSERT in here leaves the lambda only; the test goes on with
    // the next line.
    auto focusOn = [&](Window target, kx::EventType heard)
    {
        focused.events.clear();
        XSetInputFocus(test.display, target, RevertToPointerRoot, CurrentTime);
        XSync(test.display, False);
        ASSERT_TRUE(
            pumpUntil(window, focused.events, [&] { return findEvent(focused.events, heard); }));
    };
    // The steps run in order and each starts from what the one before left, so they cannot be
    // reordered or dropped singly. The flag tells whether the pointer must be held once the step
    // is done.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool confined;
    };
    // Both orders are tried: grabbing without the focus and then gaining it, and grabbing with it,
    // losing it and gaining it back. A grab asked for without the focus must hold nothing yet but
    // must not be forgotten.
    const Step steps[] = {
        {"focus elsewhere first", [&] { focusOn(other, kx::EventType::FocusLost); }, false},
        {"grabbed without the focus", [&] { window.setMouseCursorGrabbed(true); }, false},
        {"focus back first", [&] { focusOn(window.getSystemHandle(), kx::EventType::FocusGained); },
         true},
        {"let go first", [&] { window.setMouseCursorGrabbed(false); }, false},
        {"grabbed", [&] { window.setMouseCursorGrabbed(true); }, true},
        {"focus elsewhere", [&] { focusOn(other, kx::EventType::FocusLost); }, false},
        {"focus back", [&] { focusOn(window.getSystemHandle(), kx::EventType::FocusGained); },
         true},
        {"let go", [&] { window.setMouseCursorGrabbed(false); }, false},
    };
    const kx::Vector2i corner(2, 3);
    for (const Step& step : steps)
    {
        step.act();
        // Taken anew after each step, so the bounds are those of the window as it stands then.
        const kx::Vector2i origin = window.getPosition();
        const kx::Vector2i size(window.getSize());
        // The far edges are outside: with an origin at x 100 and a width of 200, 299 is inside and
        // 300 is not.
        auto inside = [&](kx::Vector2i p)
        {
            return p.x >= origin.x && p.x < origin.x + size.x && p.y >= origin.y &&
                   p.y < origin.y + size.y;
        };
        // The library's connection may still be sending its request: the
        // pointer is sent again until it is where it should be.
        const bool where =
            pumpUntil(window, focused.events,
                      [&]
                      {
                          XTestFakeMotionEvent(test.display, -1, corner.x, corner.y, 0);
                          XSync(test.display, False);
                          const kx::Vector2i p = pointerOnScreen(test.display);
                          // A held pointer may stop anywhere inside the window, so only the bounds
                          // are tested; a free one must arrive at exactly the corner asked for.
                          return step.confined ? inside(p) : p == corner;
                      });
        EXPECT_TRUE(where) << step.what;
        if (step.confined)
        {
            EXPECT_TRUE(inside(pointerOnScreen(test.display))) << step.what;
        }
    }
    XDestroyWindow(test.display, other);
    XSync(test.display, False);
}
// The grab keeps the pointer in the window, not the program's other windows
// from their events: one over it still hears the pointer move.
TEST(X11Input, AWindowOverAGrabbingOneStillGetsThePointer)
{
    FocusedWindow focused;
    ASSERT_TRUE(focused.viewable && focused.focused);
    TestDisplay& test = focused.test;
    // Centred too, so over the focused window's middle, and made later, so
    // above it.
    kx::Window over(kx::VideoMode(40, 30, 32), "over");
    // A list of its own, because only this window is pumped with it: a move that reached the
    // grabbing window instead would not be counted here.
    std::vector<kx::Event> overEvents;
    // The position read further down and the pointer over this window mean something only once it
    // is on the screen.
    ASSERT_TRUE(pumpUntil(over, overEvents,
                          [&]
                          {
                              XWindowAttributes attributes{};
                              XGetWindowAttributes(test.display, over.getSystemHandle(),
                                                   &attributes);
                              return attributes.map_state == IsViewable;
                          }));
    focused.window.setMouseCursorGrabbed(true);
    // Half of 40 by 30, so the pointer aims at the middle of the upper window, well away from its
    // borders.
    const kx::Vector2i middle = over.getPosition() + kx::Vector2i(20, 15);
    overEvents.clear();
    EXPECT_TRUE(pumpUntil(over, overEvents,
                          [&]
                          {
                              XTestFakeMotionEvent(test.display, -1, middle.x, middle.y, 0);
                              XSync(test.display, False);
                              return findEvent(overEvents, kx::EventType::MouseMoved) != nullptr;
                          }));
    focused.window.setMouseCursorGrabbed(false);
}
// Another program's grab moves the pointer and the keyboard away for a while
// (crossings and focus changes of mode NotifyGrab and NotifyUngrab): for the
// window nothing happened.
TEST(X11Input, AnotherProgramsGrabIsNoCrossingNorFocusChange)
{
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    const kx::Vector2i origin = input.window.getPosition();
    // The pointer has to be inside first. Only then does the grab take it out of the window and
    // send the crossing that must be ignored.
    XTestFakeMotionEvent(display, -1, origin.x + 30, origin.y + 20, 0);
    XSync(display, False);
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&] { return findEvent(input.events, kx::EventType::MouseMoved); }));
    input.events.clear();
    const Window root = DefaultRootWindow(display);
    // The test's connection plays the other program. Grabbing on the root without owner events
    // sends the input there instead of to the window, and the asynchronous modes keep the server
    // from freezing the devices meanwhile.
    ASSERT_EQ(XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime),
              GrabSuccess);
    ASSERT_EQ(XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(display, False);
    // Both grabs end before the closing key is typed. With the keyboard still grabbed, that key
    // would go to this connection and the wait for its release would fail.
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    // A key typed afterwards marks the end of what the grab sent.
    input.pressAndRelease(XK_k);
    ASSERT_TRUE(input.waitForReleases(1));
    for (kx::EventType type : {kx::EventType::MouseLeft, kx::EventType::MouseEntered,
                               kx::EventType::FocusLost, kx::EventType::FocusGained})
        EXPECT_EQ(findEvent(input.events, type), nullptr) << static_cast<int>(type);
}

// A key held when the focus went and let go elsewhere is pressed anew when
// typed again, with key repeat off too.
TEST(X11Input, AKeyLetGoElsewhereIsNoRepeatWhenPressedAgain)
{
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    // With repeats off, a second press of a key still thought to be held is dropped. That makes a
    // stale held state visible here as a missing press.
    input.window.setKeyRepeatEnabled(false);
    Display* display = input.test.display;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window other =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, other);
    const KeyCode code = XKeysymToKeycode(display, XK_m);
    XTestFakeKeyEvent(display, code, True, 0);
    XSync(display, False);
    // The window must have seen the key go down before the focus leaves, otherwise it has no held
    // state to forget.
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&] { return findEvent(input.events, kx::EventType::KeyPressed); }));
    XSetInputFocus(display, other, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&] { return findEvent(input.events, kx::EventType::FocusLost); }));
    // Released while the other window has the focus, so the tested one gets no release for it. The
    // focus comes back only after that, as requests of one connection are processed in order.
    XTestFakeKeyEvent(display, code, False, 0);
    XSetInputFocus(display, input.window.getSystemHandle(), RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(pumpUntil(input.window, input.events,
                          [&] { return findEvent(input.events, kx::EventType::FocusGained); }));
    // Removes the first press of the same key, which would otherwise pass for the one about to be
    // typed.
    input.events.clear();
    input.pressAndRelease(XK_m);
    ASSERT_TRUE(input.waitForReleases(1));
    const kx::Event* pressed = findEvent(input.events, kx::EventType::KeyPressed);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->key.code, kx::Key::M);
    // Typed again after its release, it is pressed again too.
    input.events.clear();
    input.pressAndRelease(XK_m);
    ASSERT_TRUE(input.waitForReleases(1));
    EXPECT_NE(findEvent(input.events, kx::EventType::KeyPressed), nullptr);
    XDestroyWindow(display, other);
    XSync(display, False);
}
// Each modifier's own press reports it held, its release not; a key typed
// with it held reports it.
TEST(X11Input, ModifiersAreReportedWithTheirOwnKeysAndOthers)
{
    // The flag is a pointer to one of the bools in the key event, so one loop can read a different
    // field for each modifier with event.key.*flag.
    struct Case
    {
        KeySym symbol;
        kx::Key key;
        bool kx::Event::KeyEvent::*flag;
    };
    const Case cases[] = {
        {XK_Alt_L, kx::Key::LeftAlt, &kx::Event::KeyEvent::alt},
        {XK_Control_L, kx::Key::LeftControl, &kx::Event::KeyEvent::control},
        {XK_Shift_L, kx::Key::LeftShift, &kx::Event::KeyEvent::shift},
        {XK_Super_L, kx::Key::LeftSystem, &kx::Event::KeyEvent::system},
    };
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    for (const Case& c : cases)
    {
        input.events.clear();
        const KeyCode modifier = XKeysymToKeycode(display, c.symbol);
        ASSERT_NE(modifier, 0) << c.symbol;
        XTestFakeKeyEvent(display, modifier, True, 0);
        input.pressAndRelease(XK_g);
        XTestFakeKeyEvent(display, modifier, False, 0);
        XSync(display, False);
        // Two releases: the letter's, then the modifier's, which was sent last.
        ASSERT_TRUE(input.waitForReleases(2)) << c.symbol;
        const kx::Event* own = nullptr;
        const kx::Event* typed = nullptr;
        const kx::Event* letGo = nullptr;
        for (const kx::Event& event : input.events)
        {
            if (event.type == kx::EventType::KeyPressed && event.key.code == c.key)
                own = &event;
            if (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::G)
                typed = &event;
            if (event.type == kx::EventType::KeyReleased && event.key.code == c.key)
                letGo = &event;
        }
        ASSERT_TRUE(own && typed && letGo) << c.symbol;
        // X fills a key event's modifier state as it was just before the event: Shift's own press
        // comes without Shift and its release still with it. The expected values are the state
        // after the event, so the raw one would fail both on the press and on the release.
        EXPECT_TRUE(own->key.*c.flag) << c.symbol;
        EXPECT_TRUE(typed->key.*c.flag) << c.symbol;
        EXPECT_FALSE(letGo->key.*c.flag) << c.symbol;
        // Only the modifier that is held may be reported with the letter. With Control held, alt,
        // shift and system must be false.
        for (const Case& other : cases)
            if (other.flag != c.flag)
            {
                EXPECT_FALSE(typed->key.*other.flag) << c.symbol << " " << other.symbol;
            }
    }
}

// Where the server sends a release before each repeated press (without
// XKB's detectable auto-repeat, turned off here on the library's connection),
// the releases between repeats are dropped; a key typed twice still gives two.
TEST(X11Input, RepeatReleasesAreDroppedWithoutDetectableAutoRepeat)
{
    FocusedWindow input;
    ASSERT_TRUE(input.viewable && input.focused);
    Display* display = input.test.display;
    // The library asks for detectable auto-repeat on its connection.
    Bool supported = False;
    // The return value tells whether detectable auto-repeat is on for the connection that is
    // passed in; the second argument tells whether the server supports it. The library's own
    // connection is asked, as the setting is kept per client.
    ASSERT_TRUE(XkbGetDetectableAutoRepeat(kx::priv::x11::display(), &supported));
    EXPECT_TRUE(supported);
    // From here on a held key reaches the library as release and press pairs. The setting has to
    // be turned on again at the end, so the checks after this line are EXPECTs, which do not leave
    // the test early.
    XkbSetDetectableAutoRepeat(kx::priv::x11::display(), False, &supported);
    auto count = [&](kx::EventType type)
    {
        std::size_t found = 0;
        for (const kx::Event& event : input.events)
            found += event.type == type;
        return found;
    };
    const KeyCode code = XKeysymToKeycode(display, XK_x);
    XSelectInput(display, input.window.getSystemHandle(), KeyPressMask);
    XTestFakeKeyEvent(display, code, True, 0);
    XSync(display, False);
    int serverPresses = 0;
    // Counts on the test's connection until the server has repeated the key twice after the first
    // press, so there were releases between repeats for the library to drop.
    const bool repeated = pumpUntil(input.window, input.events,
                                    [&]
                                    {
                                        while (XPending(display))
                                        {
                                            XEvent event;
                                            XNextEvent(display, &event);
                                            serverPresses += event.type == KeyPress;
                                        }
                                        return serverPresses >= 3;
                                    });
    XTestFakeKeyEvent(display, code, False, 0);
    XSync(display, False);
    const bool released = input.waitForReleases(1);
    EXPECT_TRUE(repeated && released);
    EXPECT_GE(count(kx::EventType::KeyPressed), 3u);
    // Only the real release at the end may remain, however many repeats came before it.
    EXPECT_EQ(count(kx::EventType::KeyReleased), 1u);
    // Typed twice, a few milliseconds apart, all queued before it is read.
    input.events.clear();
    // Each delay is the wait in milliseconds before the event, so they fall at about 0, 5, 10 and
    // 15. The first release and the second press are thus 5 apart, while the release and press of
    // an auto-repeat come with practically the same time.
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 5);
    XTestFakeKeyEvent(display, code, True, 5);
    XTestFakeKeyEvent(display, code, False, 5);
    // Returns once the server has processed all four, and nothing is pumped before that. The
    // library therefore meets a release with the next press already behind it, just as with a
    // repeat, and must still keep both.
    XSync(display, False);
    EXPECT_TRUE(input.waitForReleases(2));
    EXPECT_EQ(count(kx::EventType::KeyPressed), 2u);
    XkbSetDetectableAutoRepeat(kx::priv::x11::display(), True, &supported);
}
} // namespace
