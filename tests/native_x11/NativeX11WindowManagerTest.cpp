// What a library-made X window does with a window manager that announces
// what it supports, odd requests (a window of no pixels), the keyboard's
// mapping changed while the program runs, and typing without an input
// method. The window manager is the test itself: it puts _NET_SUPPORTED on
// the root window as a real one does.
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "NativeX11Support.hpp"

#include "x11/Display.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A window manager's announcement on the root window, taken back when it
// goes.
struct AnnouncedSupport
{
    AnnouncedSupport(const TestDisplay& test, std::vector<const char*> names) : test(test)
    {
        std::vector<Atom> atoms;
        for (const char* name : names)
            atoms.push_back(test.atom(name));
        XChangeProperty(test.display, DefaultRootWindow(test.display), test.atom("_NET_SUPPORTED"),
                        XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        XSync(test.display, False);
    }
    ~AnnouncedSupport()
    {
        XDeleteProperty(test.display, DefaultRootWindow(test.display), test.atom("_NET_SUPPORTED"));
        XSync(test.display, False);
    }
    AnnouncedSupport(const AnnouncedSupport&) = delete;
    AnnouncedSupport& operator=(const AnnouncedSupport&) = delete;

    const TestDisplay& test;
};

// A window manager that can make windows fullscreen places them itself: the
// library leaves the window to it.
TEST(X11WindowManager, AFullscreenWindowIsTheWindowManagersWhereItSupportsFullscreen)
{
    TestDisplay test;
    AnnouncedSupport support(test, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"});
    kx::Window window(kx::VideoMode::getDesktopMode(), "managed", kx::Style::Fullscreen);
    ASSERT_TRUE(window.isOpen());
    XWindowAttributes attributes{};
    XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
    EXPECT_FALSE(attributes.override_redirect);
}

// In the background a fullscreen window that the window manager placed asks
// it to be iconified (WM_CHANGE_STATE to the root window).
TEST(X11WindowManager, AFullscreenWindowInTheBackgroundAsksToBeIconified)
{
    TestDisplay test;
    AnnouncedSupport support(test, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"});
    kx::Window window(kx::VideoMode::getDesktopMode(), "full", kx::Style::Fullscreen);
    const Window handle = window.getSystemHandle();
    std::vector<kx::Event> events;
    ASSERT_TRUE(pumpUntil(window, events,
                          [&]
                          {
                              XWindowAttributes attributes{};
                              XGetWindowAttributes(test.display, handle, &attributes);
                              return attributes.map_state == IsViewable;
                          }));
    XSetInputFocus(test.display, handle, RevertToPointerRoot, CurrentTime);
    XSync(test.display, False);
    ASSERT_TRUE(
        pumpUntil(window, events, [&] { return findEvent(events, kx::EventType::FocusGained); }));
    XSelectInput(test.display, DefaultRootWindow(test.display), SubstructureNotifyMask);
    XSetInputFocus(test.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(test.display, False);
    XEvent request{};
    auto asked = [&]
    {
        while (XPending(test.display))
        {
            XNextEvent(test.display, &request);
            if (request.type == ClientMessage &&
                request.xclient.message_type == test.atom("WM_CHANGE_STATE"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(pumpUntil(window, events, asked));
    EXPECT_EQ(request.xclient.window, handle);
    EXPECT_EQ(request.xclient.data.l[0], IconicState);
    XSelectInput(test.display, DefaultRootWindow(test.display), NoEventMask);
}

// Only WM_PROTOCOLS messages are the window manager's requests.
TEST(X11WindowManager, OtherClientMessagesCloseNothing)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(100, 100, 32), "other");
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window.getSystemHandle();
    message.xclient.message_type = test.atom("KELMO_TEST_OTHER");
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(test.atom("WM_DELETE_WINDOW"));
    XSendEvent(test.display, window.getSystemHandle(), False, NoEventMask, &message);
    // Then a real request, which marks the end.
    message.xclient.message_type = test.atom("WM_PROTOCOLS");
    XSendEvent(test.display, window.getSystemHandle(), False, NoEventMask, &message);
    XSync(test.display, False);
    std::vector<kx::Event> events;
    ASSERT_TRUE(
        pumpUntil(window, events, [&] { return findEvent(events, kx::EventType::Closed); }));
    std::size_t closed = 0;
    for (const kx::Event& event : events)
        closed += event.type == kx::EventType::Closed;
    EXPECT_EQ(closed, 1u);
}

// Through _NET_ACTIVE_WINDOW, as a message to the root window, where the
// window manager takes such requests.
TEST(X11WindowManager, FocusIsAskedOfAWindowManagerThatTakesSuchRequests)
{
    TestDisplay test;
    AnnouncedSupport support(test, {"_NET_ACTIVE_WINDOW"});
    kx::Window window(kx::VideoMode(100, 80, 32), "asks");
    std::vector<kx::Event> events;
    ASSERT_TRUE(pumpUntil(window, events,
                          [&]
                          {
                              XWindowAttributes attributes{};
                              XGetWindowAttributes(test.display, window.getSystemHandle(),
                                                   &attributes);
                              return attributes.map_state == IsViewable;
                          }));
    XSelectInput(test.display, DefaultRootWindow(test.display), SubstructureRedirectMask);
    XSync(test.display, False);
    window.requestFocus();
    XEvent request{};
    auto asked = [&]
    {
        while (XPending(test.display))
        {
            XNextEvent(test.display, &request);
            if (request.type == ClientMessage &&
                request.xclient.message_type == test.atom("_NET_ACTIVE_WINDOW"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(pumpUntil(window, events, asked));
    EXPECT_EQ(request.xclient.window, window.getSystemHandle());
    EXPECT_EQ(request.xclient.data.l[0], 1); // from an application
    XSelectInput(test.display, DefaultRootWindow(test.display), NoEventMask);
}

// X has no window of no pixels: it gets one.
TEST(X11Window, AWindowOfNoPixelsOpensWithOne)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(0, 0, 32), "empty");
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(window.getSize(), kx::Vector2u(1, 1));
}

// The size asked for is no news, nor a move, nor a size already reported:
// each Resized is one the window manager (here the test) makes.
TEST(X11Window, ResizedOnlyForNewSizes)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(150, 110, 32), "sized");
    const Window handle = window.getSystemHandle();
    XMoveWindow(test.display, handle, 20, 30);
    XResizeWindow(test.display, handle, 150, 64);
    XMoveWindow(test.display, handle, 25, 35);
    XResizeWindow(test.display, handle, 150, 40);
    XSync(test.display, False);
    std::vector<kx::Event> events;
    std::vector<unsigned> heights;
    ASSERT_TRUE(pumpUntil(window, events,
                          [&]
                          {
                              heights.clear();
                              for (const kx::Event& event : events)
                                  if (event.type == kx::EventType::Resized)
                                      heights.push_back(event.size.height);
                              return !heights.empty() && heights.back() == 40u;
                          }));
    EXPECT_EQ(heights, (std::vector<unsigned>{64u, 40u}));
}

// A key code without symbols, for the test to give one.
KeyCode unusedKeyCode(Display* display)
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* symbols =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    KeyCode unused = 0;
    for (int code = last; code >= first && unused == 0; --code)
    {
        bool empty = true;
        for (int level = 0; level < perCode; ++level)
            empty &= symbols[(code - first) * perCode + level] == NoSymbol;
        if (empty)
            unused = static_cast<KeyCode>(code);
    }
    XFree(symbols);
    return unused;
}

struct TypingWindow
{
    TypingWindow() : window(kx::VideoMode(120, 90, 32), "typing")
    {
        ready =
            pumpUntil(window, events,
                      [&]
                      {
                          XWindowAttributes attributes{};
                          XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
                          return attributes.map_state == IsViewable;
                      });
        XSetInputFocus(test.display, window.getSystemHandle(), RevertToPointerRoot, CurrentTime);
        XSync(test.display, False);
        ready = ready && pumpUntil(window, events,
                                   [&] { return findEvent(events, kx::EventType::FocusGained); });
        events.clear();
    }

    // Types the key code, pressed and let go, and waits for its release.
    bool type(KeyCode code)
    {
        XTestFakeKeyEvent(test.display, code, True, 0);
        XTestFakeKeyEvent(test.display, code, False, 0);
        XSync(test.display, False);
        return pumpUntil(window, events,
                         [&] { return findEvent(events, kx::EventType::KeyReleased); });
    }

    std::u32string text() const
    {
        std::u32string typed;
        for (const kx::Event& event : events)
            if (event.type == kx::EventType::TextEntered)
                typed += static_cast<char32_t>(event.text.unicode);
        return typed;
    }

    TestDisplay test;
    kx::Window window;
    std::vector<kx::Event> events;
    bool ready = false;
};

// A symbol given to a key while the program runs types its character at
// once, whatever its length in UTF-8; the server's notices of the change are
// taken from the library's queue.
TEST(X11Input, AKeyGivenANewSymbolTypesItsCharacter)
{
    TypingWindow typing;
    ASSERT_TRUE(typing.ready);
    Display* display = typing.test.display;
    const KeyCode code = unusedKeyCode(display);
    ASSERT_NE(code, 0);
    struct Case
    {
        KeySym symbol;
        std::u32string text;
    };
    const Case cases[] = {
        {XK_eacute, U"\u00e9"},
        {XK_EuroSign, U"\u20ac"},
        {0x0101F600, U"\U0001F600"}, // a Unicode keysym beyond 16 bits
    };
    for (const Case& c : cases)
    {
        KeySym symbol = c.symbol;
        XChangeKeyboardMapping(display, code, 1, &symbol, 1);
        XSync(display, False);
        typing.events.clear();
        ASSERT_TRUE(typing.type(code)) << c.symbol;
        EXPECT_EQ(typing.text(), c.text) << c.symbol;
    }
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, code, 1, &none, 1);
    XSync(display, False);
    // Nothing of the window is left in the library's queue, the mapping
    // notices neither.
    ASSERT_TRUE(pumpUntil(typing.window, typing.events,
                          [&]
                          {
                              XSync(kx::priv::x11::display(), False);
                              return XQLength(kx::priv::x11::display()) == 0;
                          }));
}

// A key is named by its symbols: the first level's, the keypad's digit on
// the second level, else the second level's.
TEST(X11Input, AKeyIsNamedByItsSymbols)
{
    TypingWindow typing;
    ASSERT_TRUE(typing.ready);
    Display* display = typing.test.display;
    const KeyCode code = unusedKeyCode(display);
    ASSERT_NE(code, 0);
    struct Case
    {
        KeySym levels[2];
        kx::Key key;
    };
    const Case cases[] = {
        {{XK_F15, NoSymbol}, kx::Key::F15},
        {{XK_KP_End, XK_KP_1}, kx::Key::Numpad1},
        {{XK_End, XK_KP_2}, kx::Key::Numpad2}, // the digit wins over a known first level
        {{XK_Cyrillic_a, XK_F7}, kx::Key::F7}, // a letter the library has no key for
        {{XK_KP_Enter, NoSymbol}, kx::Key::Enter},
        {{XK_ISO_Level3_Shift, NoSymbol}, kx::Key::RightAlt},
        {{XK_z, XK_Z}, kx::Key::Z},
        {{XK_9, XK_parenleft}, kx::Key::Num9},
    };
    for (const Case& c : cases)
    {
        KeySym levels[2] = {c.levels[0], c.levels[1]};
        XChangeKeyboardMapping(display, code, 2, levels, 1);
        XSync(display, False);
        typing.events.clear();
        ASSERT_TRUE(typing.type(code)) << c.levels[0];
        const kx::Event* pressed = findEvent(typing.events, kx::EventType::KeyPressed);
        ASSERT_NE(pressed, nullptr) << c.levels[0];
        EXPECT_EQ(pressed->key.code, c.key) << c.levels[0];
    }
    // F15, on no other key, in the real-time state too.
    KeySym f15 = XK_F15;
    XChangeKeyboardMapping(display, code, 1, &f15, 1);
    XTestFakeKeyEvent(display, code, True, 0);
    XSync(display, False);
    typing.events.clear();
    ASSERT_TRUE(pumpUntil(typing.window, typing.events,
                          [&] { return findEvent(typing.events, kx::EventType::KeyPressed); }));
    EXPECT_TRUE(kx::Keyboard::isKeyPressed(kx::Key::F15));
    XTestFakeKeyEvent(display, code, False, 0);
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, code, 1, &none, 1);
    XSync(display, False);
}

// Run without an input method too (XMODIFIERS names one that is not there):
// the keys still give their presses, releases and Latin-1 text.
TEST(X11InputWithoutInputMethod, KeysGiveTheirEventsAndLatin1Text)
{
    if (std::getenv("KELMO_TEST_NO_INPUT_METHOD") == nullptr)
        GTEST_SKIP() << "run by native_x11_no_input_method_tests";
    ASSERT_EQ(kx::priv::x11::inputMethod(), nullptr);
    TypingWindow typing;
    ASSERT_TRUE(typing.ready);
    Display* display = typing.test.display;
    const KeyCode code = unusedKeyCode(display);
    ASSERT_NE(code, 0);
    struct Case
    {
        KeySym symbol;
        std::u32string text;
    };
    std::vector<Case> cases = {{XK_a, U"a"}, {XK_eacute, U"\u00e9"}, {XK_ydiaeresis, U"\u00ff"}};
    // Beyond Latin-1 where the locale can write it.
    const char* locale = std::getenv("LC_ALL");
    if (locale != nullptr && std::string(locale) == "C.UTF-8")
        cases.push_back({XK_EuroSign, U"\u20ac"});
    for (const Case& c : cases)
    {
        KeySym symbol = c.symbol;
        XChangeKeyboardMapping(display, code, 1, &symbol, 1);
        XSync(display, False);
        typing.events.clear();
        ASSERT_TRUE(typing.type(code)) << c.symbol;
        const kx::Event* pressed = findEvent(typing.events, kx::EventType::KeyPressed);
        ASSERT_NE(pressed, nullptr) << c.symbol;
        EXPECT_EQ(typing.text(), c.text) << c.symbol;
    }
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, code, 1, &none, 1);
    XSync(display, False);
}
} // namespace

namespace
{
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A window manager's frame round the window: the position is the frame's
// outer corner, as on Win32.
TEST(X11WindowManager, ThePositionIsTheFramesCorner)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(120, 90, 32), "framed");
    const Window handle = window.getSystemHandle();
    window.setPosition(kx::Vector2i(100, 200));
    const long extents[4] = {5, 7, 20, 3}; // left, right, top, bottom
    XChangeProperty(test.display, handle, test.atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    XSync(test.display, False);
    EXPECT_EQ(window.getPosition(), kx::Vector2i(95, 180));
}

// The window goes from the server with the object, and what was queued for
// it with it; a window taken over stays, with no event of the library's
// selection left on it and no grab of the pointer held.
TEST(X11Window, AClosedWindowLeavesNothingBehind)
{
    TestDisplay test;
    Window handle = 0;
    {
        kx::Window window(kx::VideoMode(80, 60, 32), "closing");
        handle = window.getSystemHandle();
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = handle;
        message.xclient.message_type = test.atom("KELMO_TEST_MESSAGE");
        message.xclient.format = 32;
        for (int i = 0; i < 3; ++i)
            XSendEvent(test.display, handle, False, NoEventMask, &message);
        XSync(test.display, False);
    }
    XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes{};
    EXPECT_EQ(XGetWindowAttributes(test.display, handle, &attributes), 0);
    XSync(kx::priv::x11::display(), False);
    EXPECT_EQ(XQLength(kx::priv::x11::display()), 0);
}

TEST(X11Window, ATakenOverWindowIsLetGoCompletely)
{
    TestDisplay test;
    const Window own =
        XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 0, 0, 90, 70, 0, 0, 0);
    XSelectInput(test.display, own, StructureNotifyMask);
    XMapWindow(test.display, own);
    XSync(test.display, False);
    {
        kx::Window window(own);
        ASSERT_TRUE(window.isOpen());
        XSetInputFocus(test.display, own, RevertToPointerRoot, CurrentTime);
        XSync(test.display, False);
        std::vector<kx::Event> events;
        ASSERT_TRUE(pumpUntil(window, events,
                              [&] { return findEvent(events, kx::EventType::FocusGained); }));
        window.setMouseCursorGrabbed(true);
        XSync(kx::priv::x11::display(), False);
        EXPECT_EQ(XGrabPointer(test.display, DefaultRootWindow(test.display), False,
                               ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime),
                  AlreadyGrabbed);
    }
    XSync(kx::priv::x11::display(), False);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(test.display, own, &attributes), 0);
    EXPECT_EQ(attributes.all_event_masks, StructureNotifyMask);
    EXPECT_EQ(XGrabPointer(test.display, DefaultRootWindow(test.display), False, ButtonPressMask,
                           GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(test.display, CurrentTime);
    XDestroyWindow(test.display, own);
    XSync(test.display, False);
}
// A window taken over has the application's loop: waiting for its events
// fails at once rather than blocking. (Should it block, a resize a few
// seconds later ends the wait, and the test fails instead of hanging.)
TEST(X11Window, WaitingOnATakenOverWindowFailsAtOnce)
{
    TestDisplay test;
    const Window own =
        XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 0, 0, 60, 40, 0, 0, 0);
    XSync(test.display, False);
    kx::Window window(own);
    std::vector<kx::Event> events;
    pumpUntil(window, events, [] { return true; });
    std::mutex mutex;
    std::condition_variable waited;
    bool done = false;
    std::thread unblock(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!waited.wait_for(lock, std::chrono::seconds(5), [&] { return done; }))
            {
                TestDisplay other;
                XResizeWindow(other.display, own, 70, 50);
                XSync(other.display, False);
            }
        });
    kx::Event event;
    const bool got = window.waitEvent(event);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    waited.notify_one();
    unblock.join();
    EXPECT_FALSE(got);
    XDestroyWindow(test.display, own);
    XSync(test.display, False);
}
} // namespace
