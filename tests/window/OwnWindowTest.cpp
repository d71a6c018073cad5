// Windows the library creates, their loop and their setters, seen through the
// Win32 API and driven by input as a person gives it. Runs over the stand-in
// and, in the MinGW build, under Wine.
#include "ErrCapture.hpp"
#include "OwnWindowSupport.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/window/Keyboard.hpp>
#include <kelmo/window/Mouse.hpp>
#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace owntest;
using testsupport::ErrCapture;

namespace
{

std::wstring titleOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

bool isClosed(const kx::Event& event)
{
    return event.type == kx::EventType::Closed;
}

struct StyleCase
{
    const char* name;
    std::uint32_t style;
    DWORD present; // native style bits the window must have
    DWORD absent;  // and those it must not
};

const StyleCase styleCases[] = {
    {"default", kx::Style::Default,
     WS_CAPTION | WS_MINIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU, WS_POPUP},
    {"title bar", kx::Style::Titlebar, WS_CAPTION | WS_MINIMIZEBOX,
     WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU | WS_POPUP},
    {"title bar and close", kx::Style::Titlebar | kx::Style::Close,
     WS_CAPTION | WS_MINIMIZEBOX | WS_SYSMENU, WS_THICKFRAME | WS_MAXIMIZEBOX | WS_POPUP},
    {"none", kx::Style::None, WS_POPUP,
     WS_CAPTION | WS_MINIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU},
    {"sizing frame alone", kx::Style::Resize, WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX,
     WS_CAPTION | WS_MINIMIZEBOX},
};

TEST(OwnWindow, CreateShowsACentredWindowWithTheClientSizeAskedFor)
{
    const std::wstring title = L"Kelmo \u00e9t\u00e9 \u4e16\u754c";
    for (const StyleCase& style : styleCases)
    {
        SCOPED_TRACE(style.name);
        ErrCapture errors;
        kx::Window window(kx::VideoMode(320, 240, 32), title.c_str(), style.style);
        const HWND handle = window.getSystemHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(window.isOpen());
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_EQ(GetParent(handle), nullptr);

        RECT client{};
        GetClientRect(handle, &client);
        EXPECT_EQ(client.right, 320);
        EXPECT_EQ(client.bottom, 240);
        EXPECT_EQ(window.getSize(), kx::Vector2u(320, 240));

        const DWORD nativeStyle = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
        EXPECT_EQ(nativeStyle & style.present, style.present);
        EXPECT_EQ(nativeStyle & style.absent, 0u);

        RECT frame{};
        GetWindowRect(handle, &frame);
        EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
        EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);

        EXPECT_EQ(titleOf(handle), title);
        wchar_t className[64] = {};
        GetClassNameW(handle, className, 64);
        EXPECT_EQ(std::wstring(className), libraryClass);
        // Each window keeps its own device context, which its OpenGL context
        // lives on.
        EXPECT_NE(GetClassLongPtrW(handle, GCL_STYLE) & CS_OWNDC, 0u);
        EXPECT_EQ(errors.text(), "");
    }
    EXPECT_FALSE(classRegistered());
}

// Creation limits a window to the desktop's largest frame; the window then
// grows to the client size asked for all the same.
TEST(OwnWindow, AWindowLargerThanTheDesktopGetsTheClientSizeAskedFor)
{
    const unsigned width = static_cast<unsigned>(GetSystemMetrics(SM_CXMAXTRACK)) + 200;
    const unsigned height = static_cast<unsigned>(GetSystemMetrics(SM_CYMAXTRACK)) + 100;
    kx::Window window(kx::VideoMode(width, height, 32), "Kelmo large");
    ASSERT_NE(window.getSystemHandle(), nullptr);
    RECT client{};
    GetClientRect(window.getSystemHandle(), &client);
    EXPECT_EQ(client.right, static_cast<LONG>(width));
    EXPECT_EQ(client.bottom, static_cast<LONG>(height));
    EXPECT_EQ(window.getSize(), kx::Vector2u(width, height));
}

TEST(OwnWindow, CloseBoxReportsClosedAndTheWindowStaysUntilClose)
{
    ErrCapture errors;
    kx::Window first(kx::VideoMode(200, 150, 32), "first");
    kx::Window second(kx::VideoMode(320, 240, 32), "second");
    const HWND handle = second.getSystemHandle();
    ASSERT_NE(handle, nullptr);
    SetForegroundWindow(handle);
    pollFor(second, 50);

    const POINT box = closeBox(handle);
    ASSERT_NE(box.x, -1);
    clickAt(box);
    ASSERT_TRUE(pollUntil(second, isClosed));
    pollFor(second, 100);
    EXPECT_TRUE(second.isOpen());
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_TRUE(IsWindowVisible(handle));

    second.close();
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.getSystemHandle(), nullptr);
    EXPECT_FALSE(IsWindow(handle));
    kx::Event event;
    EXPECT_FALSE(second.pollEvent(event));
    EXPECT_FALSE(second.waitEvent(event));

    // The class goes with the last of its windows.
    EXPECT_TRUE(classRegistered());
    first.close();
    EXPECT_FALSE(classRegistered());
    EXPECT_EQ(errors.text(), "");
}

TEST(OwnWindow, WaitEventReturnsWithInputGivenWhileItWaits)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "wait");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    SetFocus(handle);
    pollFor(window, 100);

    std::atomic<bool> done{false};
    std::thread hand(
        [&]
        {
            Sleep(200);
            sendKey('K', false);
            sendKey('K', true);
            // Should the key never arrive, the wait still ends.
            for (int i = 0; i < 500 && !done; ++i)
                Sleep(10);
            if (!done)
                PostMessageW(handle, WM_CLOSE, 0, 0);
        });
    kx::Event event;
    bool pressed = false;
    while (!pressed && window.waitEvent(event) && event.type != kx::EventType::Closed)
        pressed = event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::K;
    done = true;
    hand.join();
    EXPECT_TRUE(pressed);
}

TEST(OwnWindow, QuitMessageIsReportedAsClosed)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "quit");
    pollFor(window, 50);
    PostQuitMessage(3);
    kx::Event event;
    ASSERT_TRUE(window.waitEvent(event));
    EXPECT_EQ(event.type, kx::EventType::Closed);
    EXPECT_TRUE(window.isOpen());
}

// A person dragging the bottom-right corner: the platform's sizing loop runs
// inside pollEvent, and only its end reports the size. The default view
// follows the new size, the current view keeps its world rectangle.
TEST(OwnWindow, FrameDragReportsOneResizedAndTheRenderWindowFollows)
{
    ErrCapture errors;
    kx::RenderWindow window(kx::VideoMode(300, 200, 32), "drag");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    RECT frame{};
    GetWindowRect(handle, &frame);
    SetCursorPos(frame.right - 2, frame.bottom - 2);
    pollFor(window, 100);
    ASSERT_EQ(SendMessageW(handle, WM_NCHITTEST, 0, MAKELPARAM(frame.right - 2, frame.bottom - 2)),
              HTBOTTOMRIGHT);

    std::thread hand(
        []
        {
            const DWORD flags[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_MOVE, MOUSEEVENTF_MOVE,
                                   MOUSEEVENTF_LEFTUP};
            for (DWORD flag : flags)
            {
                Sleep(150);
                const LONG step = flag == MOUSEEVENTF_MOVE ? 1 : 0;
                sendMouse(flag, 20 * step, 15 * step);
            }
        });
    std::vector<kx::Event> seen;
    const bool resized = pollUntil(
        window, [](const kx::Event& event) { return event.type == kx::EventType::Resized; }, &seen);
    hand.join();
    pollFor(window, 200);
    ASSERT_TRUE(resized);

    RECT client{};
    GetClientRect(handle, &client);
    const kx::Vector2u size(static_cast<unsigned>(client.right),
                            static_cast<unsigned>(client.bottom));
    EXPECT_GT(size.x, 300u);
    EXPECT_GT(size.y, 200u);
    const kx::Event& event = seen.back();
    EXPECT_EQ(kx::Vector2u(event.size.width, event.size.height), size);
    EXPECT_EQ(window.getSize(), size);
    EXPECT_EQ(window.getDefaultView().getSize(),
              kx::Vector2f(static_cast<float>(size.x), static_cast<float>(size.y)));
    EXPECT_EQ(window.getView().getSize(), kx::Vector2f(300, 200));
    EXPECT_EQ(window.getView().getCenter(), kx::Vector2f(150, 100));
    kx::Event later;
    while (window.pollEvent(later))
        EXPECT_NE(later.type, kx::EventType::Resized);
    EXPECT_EQ(errors.text(), "");
    SetCursorPos(1900, 1050);
}

// Each side alone counts: a resize in one direction is reported and followed.
TEST(OwnWindow, ResizedInOneDirectionIsReportedAndFollowed)
{
    struct Case
    {
        const char* name;
        kx::Vector2u size;
    };
    const Case cases[] = {
        {"height only", kx::Vector2u(300, 120)},
        {"width only", kx::Vector2u(180, 200)},
        {"both", kx::Vector2u(260, 240)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::RenderWindow window(kx::VideoMode(300, 200, 32), "resize");
        pollFor(window, 50);
        window.setSize(c.size);
        std::vector<kx::Event> seen;
        ASSERT_TRUE(pollUntil(
            window, [](const kx::Event& event) { return event.type == kx::EventType::Resized; },
            &seen));
        EXPECT_EQ(kx::Vector2u(seen.back().size.width, seen.back().size.height), c.size);
        EXPECT_EQ(window.getSize(), c.size);
        EXPECT_EQ(window.getDefaultView().getSize(),
                  kx::Vector2f(static_cast<float>(c.size.x), static_cast<float>(c.size.y)));
    }
}

} // namespace

namespace
{

std::vector<std::uint8_t> iconPixels()
{
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = 200;
        pixels[i + 3] = 255;
    }
    return pixels;
}

TEST(OwnWindow, SettersReachTheNativeWindow)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(320, 240, 32), "before");
    const HWND handle = window.getSystemHandle();
    ASSERT_NE(handle, nullptr);

    window.setTitle(L"after \u00fc");
    EXPECT_EQ(titleOf(handle), L"after \u00fc");

    window.setPosition(kx::Vector2i(40, 60));
    RECT frame{};
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 60);
    EXPECT_EQ(window.getPosition(), kx::Vector2i(40, 60));

    window.setSize(kx::Vector2u(400, 300));
    RECT client{};
    GetClientRect(handle, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(window.getSize(), kx::Vector2u(400, 300));

    window.setVisible(false);
    EXPECT_FALSE(IsWindowVisible(handle));
    window.setVisible(true);
    EXPECT_TRUE(IsWindowVisible(handle));

    const std::vector<std::uint8_t> pixels = iconPixels();
    window.setIcon(16, 16, pixels.data());
    EXPECT_NE(SendMessageW(handle, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(handle, WM_GETICON, ICON_SMALL, 0), 0);

    // Over the client area the window sets its cursor, or none.
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    window.setMouseCursorVisible(false);
    SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), overClient);
    EXPECT_EQ(GetCursor(), nullptr);
    window.setMouseCursorVisible(true);
    SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), overClient);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));

    window.setVerticalSyncEnabled(true);
    window.setVerticalSyncEnabled(false);

    kx::Window other(kx::VideoMode(100, 100, 32), "other");
    other.requestFocus();
    EXPECT_TRUE(other.hasFocus());
    EXPECT_FALSE(window.hasFocus());
    window.requestFocus();
    EXPECT_TRUE(window.hasFocus());
    EXPECT_EQ(GetForegroundWindow(), handle);
    EXPECT_EQ(errors.text(), "");
}

TEST(OwnWindow, AClosedWindowIgnoresItsSetters)
{
    ErrCapture errors;
    kx::Window window;
    window.setTitle("none");
    window.setPosition(kx::Vector2i(1, 2));
    window.setSize(kx::Vector2u(10, 10));
    window.setVisible(true);
    window.setIcon(1, 1, iconPixels().data());
    window.setMouseCursorVisible(false);
    window.setKeyRepeatEnabled(false);
    window.setVerticalSyncEnabled(true);
    window.requestFocus();
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.hasFocus());
    EXPECT_EQ(window.getSystemHandle(), nullptr);
    EXPECT_EQ(window.getPosition(), kx::Vector2i(0, 0));
    EXPECT_EQ(window.getSize(), kx::Vector2u(0, 0));
    window.close();
    EXPECT_EQ(errors.text(), "");
}

// Holding a key: its repeats give events only while key repeat is on.
namespace
{
WNDPROC libraryProcedure = nullptr;
int menuLoops = 0;

LRESULT CALLBACK menuWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERMENULOOP)
        ++menuLoops;
    return CallWindowProcW(libraryProcedure, window, message, wParam, lParam);
}
} // namespace

// The keyboard's window menu would hold the program in a modal menu loop: a
// window the library made never opens it, whatever the system keeps in the
// command's four low bits.
TEST(OwnWindow, TheKeyboardNeverOpensTheWindowMenu)
{
    kx::Window window(kx::VideoMode(200, 120, 32), "no menu");
    const HWND handle = window.getSystemHandle();
    ASSERT_NE(GetWindowLongW(handle, GWL_STYLE) & WS_SYSMENU, 0);
    libraryProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&menuWatcher)));
    menuLoops = 0;
    for (WPARAM command : {WPARAM(SC_KEYMENU), WPARAM(SC_KEYMENU | 0x2), WPARAM(SC_KEYMENU | 0xF)})
    {
        SCOPED_TRACE(command);
        EXPECT_EQ(SendMessageW(handle, WM_SYSCOMMAND, command, 0), 0);
        EXPECT_EQ(menuLoops, 0);
    }
    SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(libraryProcedure));
}

TEST(OwnWindow, KeyRepeatCanBeSwitchedOff)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "repeat");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    SetFocus(handle);
    pollFor(window, 50);
    auto pressesWhileHeld = [&]
    {
        for (int i = 0; i < 3; ++i)
            sendKey('R', false);
        sendKey('R', true);
        std::vector<kx::Event> seen;
        pollUntil(
            window, [](const kx::Event& event) { return event.type == kx::EventType::KeyReleased; },
            &seen);
        int presses = 0;
        for (const kx::Event& event : seen)
            presses += event.type == kx::EventType::KeyPressed ? 1 : 0;
        return presses;
    };
    EXPECT_EQ(pressesWhileHeld(), 3);
    window.setKeyRepeatEnabled(false);
    EXPECT_EQ(pressesWhileHeld(), 1);
}

TEST(OwnWindow, TypedKeysArriveAsTextEntered)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "typing");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    SetFocus(handle);
    pollFor(window, 50);
    struct Typed
    {
        WORD virtualKey;
        bool shifted;
        std::uint32_t character;
    };
    const Typed typed[] = {
        {'K', false, 'k'}, {'K', true, 'K'},       {'4', false, '4'},
        {'4', true, '$'},  {VK_SPACE, false, ' '},
    };
    std::vector<std::uint32_t> expected;
    for (const Typed& t : typed)
    {
        if (t.shifted)
            sendKey(VK_SHIFT, false, 0x2A);
        sendKey(t.virtualKey, false);
        sendKey(t.virtualKey, true);
        if (t.shifted)
            sendKey(VK_SHIFT, true, 0x2A);
        expected.push_back(t.character);
    }
    std::vector<std::uint32_t> characters;
    pollUntil(window,
              [&](const kx::Event& event)
              {
                  if (event.type == kx::EventType::TextEntered)
                      characters.push_back(event.text.unicode);
                  return characters.size() == expected.size();
              });
    EXPECT_EQ(characters, expected);
}

struct KeyCase
{
    const char* name;
    WORD virtualKey;
    WORD scanCode;
    bool extended;
    kx::Key key;
    kx::Key untouched; // a key that must stay up meanwhile
};

const KeyCase keyCases[] = {
    {"letter", 'A', 0, false, kx::Key::A, kx::Key::B},
    {"digit", '7', 0, false, kx::Key::Num7, kx::Key::Numpad7},
    {"left shift", VK_SHIFT, 0x2A, false, kx::Key::LeftShift, kx::Key::RightShift},
    // Wine tells the Shift keys apart by the extended flag, not by the scan
    // code (even for VK_RSHIFT); Windows by the code. The right key is given
    // so that both see it.
    {"right shift", VK_RSHIFT, 0x36, true, kx::Key::RightShift, kx::Key::LeftShift},
    {"right control", VK_CONTROL, 0x1D, true, kx::Key::RightControl, kx::Key::LeftControl},
    {"left alt", VK_MENU, 0x38, false, kx::Key::LeftAlt, kx::Key::RightAlt},
    {"function key", VK_F5, 0, false, kx::Key::F5, kx::Key::F6},
    {"keypad digit", VK_NUMPAD3, 0, false, kx::Key::Numpad3, kx::Key::Num3},
    {"bracket", VK_OEM_4, 0, false, kx::Key::LeftBracket, kx::Key::RightBracket},
    {"arrow", VK_LEFT, 0x4B, true, kx::Key::Left, kx::Key::Right},
    // The last key of each run of codes.
    {"last letter", 'Z', 0, false, kx::Key::Z, kx::Key::Y},
    {"last digit", '9', 0, false, kx::Key::Num9, kx::Key::Num8},
    {"last keypad digit", VK_NUMPAD9, 0, false, kx::Key::Numpad9, kx::Key::Numpad8},
    {"last function key", VK_F15, 0, false, kx::Key::F15, kx::Key::F14},
};

TEST(RealTimeInput, KeysFollowTheInput)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "keys");
    SetForegroundWindow(window.getSystemHandle());
    SetFocus(window.getSystemHandle());
    pollFor(window, 50);
    for (const KeyCase& entry : keyCases)
    {
        SCOPED_TRACE(entry.name);
        sendKey(entry.virtualKey, false, entry.scanCode, entry.extended);
        pollFor(window, 20);
        EXPECT_TRUE(kx::Keyboard::isKeyPressed(entry.key));
        EXPECT_FALSE(kx::Keyboard::isKeyPressed(entry.untouched));
        sendKey(entry.virtualKey, true, entry.scanCode, entry.extended);
        pollFor(window, 20);
        EXPECT_FALSE(kx::Keyboard::isKeyPressed(entry.key));
    }
    EXPECT_FALSE(kx::Keyboard::isKeyPressed(kx::Key::Unknown));
    // Pressed and released before anyone asked: it is not down now.
    sendKey('Q', false, 0x10, false);
    sendKey('Q', true, 0x10, false);
    pollFor(window, 20);
    EXPECT_FALSE(kx::Keyboard::isKeyPressed(kx::Key::Q));
}

// With the buttons swapped (a left-handed set-up), the physical left button
// gives the right button's messages while GetAsyncKeyState still reports the
// physical buttons: the library reads each button by what it means.
TEST(RealTimeInput, SwappedButtonsAreReadByWhatTheyMean)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "swapped");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    pollFor(window, 50);
    const BOOL wasSwapped = SwapMouseButton(TRUE);
    EXPECT_NE(GetSystemMetrics(SM_SWAPBUTTON), 0);
    struct SwapCase
    {
        const char* name;
        DWORD down, up;
        kx::MouseButton meant, other;
    };
    const SwapCase cases[] = {
        {"physical left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, kx::MouseButton::Right,
         kx::MouseButton::Left},
        {"physical right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, kx::MouseButton::Left,
         kx::MouseButton::Right},
    };
    for (const SwapCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = entry.down;
        SendInput(1, &input, sizeof(INPUT));
        pollFor(window, 20);
        EXPECT_TRUE(kx::Mouse::isButtonPressed(entry.meant));
        EXPECT_FALSE(kx::Mouse::isButtonPressed(entry.other));
        input.mi.dwFlags = entry.up;
        SendInput(1, &input, sizeof(INPUT));
        pollFor(window, 20);
        EXPECT_FALSE(kx::Mouse::isButtonPressed(entry.meant));
    }
    SwapMouseButton(wasSwapped);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON) != 0, wasSwapped != FALSE);
}

TEST(RealTimeInput, MouseFollowsTheInput)
{
    kx::Window window(kx::VideoMode(240, 160, 32), "mouse");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    pollFor(window, 50);
    const RECT client = clientOnScreen(handle);

    kx::Mouse::setPosition(kx::Vector2i(100, 120));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 100);
    EXPECT_EQ(cursor.y, 120);
    EXPECT_EQ(kx::Mouse::getPosition(), kx::Vector2i(100, 120));

    kx::Mouse::setPosition(kx::Vector2i(10, 20), window);
    EXPECT_EQ(kx::Mouse::getPosition(window), kx::Vector2i(10, 20));
    EXPECT_EQ(kx::Mouse::getPosition(), kx::Vector2i(client.left + 10, client.top + 20));

    struct ButtonCase
    {
        const char* name;
        DWORD down, up, data;
        kx::MouseButton button;
    };
    const ButtonCase buttons[] = {
        {"left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, kx::MouseButton::Left},
        {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, kx::MouseButton::Right},
        {"middle", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, kx::MouseButton::Middle},
        {"first extra", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1, kx::MouseButton::Extra1},
        {"second extra", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2, kx::MouseButton::Extra2},
    };
    for (const ButtonCase& entry : buttons)
    {
        SCOPED_TRACE(entry.name);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.mouseData = entry.data;
        input.mi.dwFlags = entry.down;
        SendInput(1, &input, sizeof(INPUT));
        pollFor(window, 20);
        EXPECT_TRUE(kx::Mouse::isButtonPressed(entry.button));
        input.mi.dwFlags = entry.up;
        SendInput(1, &input, sizeof(INPUT));
        pollFor(window, 20);
        EXPECT_FALSE(kx::Mouse::isButtonPressed(entry.button));
    }
    // A closed window: the desktop position, and no move.
    kx::Window closed;
    EXPECT_EQ(kx::Mouse::getPosition(closed), kx::Mouse::getPosition());
    kx::Mouse::setPosition(kx::Vector2i(5, 5), closed);
    EXPECT_EQ(kx::Mouse::getPosition(), kx::Vector2i(client.left + 10, client.top + 20));
    SetCursorPos(1900, 1050);
}

} // namespace

namespace
{

// Wine on a one-screen X server offers only the desktop's size, at 32, 16 and
// 8 bits per pixel: the fullscreen window switches the depth.
TEST(Fullscreen, SwitchesTheDisplayAndGivesItBackWhenTheWindowCloses)
{
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    const kx::VideoMode mode(desktop.width, desktop.height, desktop.bitsPerPixel == 16 ? 32 : 16);
    {
        ErrCapture errors;
        kx::Window window(mode, "fullscreen", kx::Style::Fullscreen | kx::Style::Titlebar);
        const HWND handle = window.getSystemHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(kx::VideoMode::getDesktopMode(), mode);
        EXPECT_EQ(errors.text(), "");

        RECT frame{};
        GetWindowRect(handle, &frame);
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.top, 0);
        EXPECT_EQ(frame.right, static_cast<LONG>(mode.width));
        EXPECT_EQ(frame.bottom, static_cast<LONG>(mode.height));
        EXPECT_EQ(window.getSize(), kx::Vector2u(mode.width, mode.height));
        const DWORD style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
        EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), DWORD(WS_POPUP));

        // A second one is refused, and opens as a normal window (which
        // sends the first to the background).
        kx::Window second(kx::VideoMode(320, 240, 32), "second", kx::Style::Fullscreen);
        ASSERT_TRUE(second.isOpen());
        EXPECT_NE(errors.text().find("Only one fullscreen window is allowed at a time"),
                  std::string::npos)
            << errors.text();
        const DWORD secondStyle =
            static_cast<DWORD>(GetWindowLongW(second.getSystemHandle(), GWL_STYLE));
        EXPECT_EQ(secondStyle & WS_CAPTION, DWORD(WS_CAPTION));
        EXPECT_EQ(second.getSize(), kx::Vector2u(320, 240));
        second.close();
        pollFor(window, 50);
    }
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), desktop);

    // Once the first is gone, the next fullscreen window may switch again.
    ErrCapture errors;
    kx::Window again(mode, "again", kx::Style::Fullscreen);
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), mode);
    again.close();
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), desktop);
    EXPECT_EQ(errors.text(), "");
}

} // namespace

namespace
{

// The application's procedure: the close box is left to the program.
LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window the application made and pumps: the library neither pumps nor
// destroys it.
TEST(TakenOverWindow, IsNeitherPumpedNorDestroyedByTheLibrary)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &applicationProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KelmoTestApplication";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    const HWND native =
        CreateWindowExW(0, L"KelmoTestApplication", L"taken over", WS_OVERLAPPEDWINDOW, 100, 100,
                        300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(native, nullptr);
    {
        kx::Window window(native);
        EXPECT_TRUE(window.isOpen());
        EXPECT_EQ(window.getSystemHandle(), native);
        kx::Event event;
        while (window.pollEvent(event))
        {
        }
        // Posted messages wait for the application's loop.
        PostMessageW(native, WM_CLOSE, 0, 0);
        EXPECT_FALSE(window.pollEvent(event));
        EXPECT_FALSE(window.waitEvent(event));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        ASSERT_TRUE(window.pollEvent(event));
        EXPECT_EQ(event.type, kx::EventType::Closed);

        window.close();
        EXPECT_FALSE(window.isOpen());
        EXPECT_TRUE(IsWindow(native));
    }
    EXPECT_TRUE(IsWindow(native));
    DestroyWindow(native);
    UnregisterClassW(L"KelmoTestApplication", GetModuleHandleW(nullptr));
}

} // namespace

namespace
{

// Sent to the background, a fullscreen window gives the desktop its mode back
// and waits minimised; restored, it takes its mode again.
TEST(Fullscreen, InTheBackgroundTheDesktopGetsItsModeBack)
{
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    const kx::VideoMode mode(desktop.width, desktop.height, desktop.bitsPerPixel == 16 ? 32 : 16);
    ErrCapture errors;
    kx::Window window(mode, "fullscreen", kx::Style::Fullscreen);
    const HWND handle = window.getSystemHandle();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(kx::VideoMode::getDesktopMode(), mode);

    kx::Window other(kx::VideoMode(200, 150, 32), "other");
    pollFor(window, 50);
    EXPECT_NE(GetForegroundWindow(), handle);
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), desktop);
    EXPECT_TRUE(IsIconic(handle));

    // As a click on its taskbar button brings it back.
    ShowWindow(handle, SW_RESTORE);
    pollFor(window, 50);
    EXPECT_EQ(GetForegroundWindow(), handle);
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), mode);
    EXPECT_FALSE(IsIconic(handle));
    EXPECT_EQ(window.getSize(), kx::Vector2u(mode.width, mode.height));

    window.close();
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), desktop);
    other.close();
    EXPECT_EQ(errors.text(), "");
}

} // namespace

namespace
{

// The program registered a class of the library's name itself: the library's
// windows cannot be made, and say so, until that class is gone.
TEST(OwnWindow, AClassOfTheSameNameKeepsTheWindowClosed)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = libraryClass;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    {
        ErrCapture errors;
        kx::RenderWindow window(kx::VideoMode(200, 150, 32), "refused");
        EXPECT_FALSE(window.isOpen());
        EXPECT_EQ(window.getSystemHandle(), nullptr);
        EXPECT_EQ(errors.text().rfind("Failed to register the window class: ", 0), 0u)
            << errors.text();
        window.clear();
        window.display();
        kx::Event event;
        EXPECT_FALSE(window.waitEvent(event));
    }
    EXPECT_TRUE(UnregisterClassW(libraryClass, GetModuleHandleW(nullptr)));

    ErrCapture errors;
    kx::Window window(kx::VideoMode(200, 150, 32), "made");
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(errors.text(), "");
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A grabbed cursor stays in the client area wherever it is sent, the area
// following the window, while the window has the focus; elsewhere it is
// free, and the grab comes back with the focus.
TEST(OwnWindow, AGrabbedCursorStaysInTheClientAreaWhileTheWindowHasTheFocus)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(200, 150, 32), "grab");
    kx::Window other(kx::VideoMode(100, 100, 32), "other");
    const HWND handle = window.getSystemHandle();
    window.requestFocus();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool confined;
    };
    const Step steps[] = {
        {"grabbed", [&] { window.setMouseCursorGrabbed(true); }, true},
        {"moved", [&] { window.setPosition(kx::Vector2i(300, 200)); }, true},
        {"resized", [&] { window.setSize(kx::Vector2u(320, 240)); }, true},
        {"focus elsewhere", [&] { other.requestFocus(); }, false},
        {"focus back", [&] { window.requestFocus(); }, true},
        {"let go", [&] { window.setMouseCursorGrabbed(false); }, false},
        {"focus while let go",
         [&]
         {
             other.requestFocus();
             window.requestFocus();
         },
         false},
    };
    const RECT desktop{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const Step& step : steps)
    {
        step.act();
        pollFor(window, 20);
        const RECT client = clientOnScreen(handle);
        RECT clip{};
        ASSERT_TRUE(GetClipCursor(&clip));
        EXPECT_TRUE(sameRect(clip, step.confined ? client : desktop)) << step.what;
        SetCursorPos(5, 5);
        POINT cursor{};
        GetCursorPos(&cursor);
        const bool inside = cursor.x >= client.left && cursor.x < client.right &&
                            cursor.y >= client.top && cursor.y < client.bottom;
        EXPECT_EQ(inside, step.confined) << step.what << ": " << cursor.x << ", " << cursor.y;
        if (!step.confined)
        {
            EXPECT_TRUE(cursor.x == 5 && cursor.y == 5) << step.what;
        }
    }
    window.setMouseCursorGrabbed(true);
    window.close();
    RECT clip{};
    GetClipCursor(&clip);
    EXPECT_TRUE(sameRect(clip, desktop)) << "a closed window lets go";
    EXPECT_EQ(errors.text(), "");
}
} // namespace

namespace
{
// The display's DPI the run is made at (KELMO_PROBE_DPI; 96 without it).
float probeScale()
{
    const char* text = std::getenv("KELMO_PROBE_DPI");
    return (text ? static_cast<float>(std::atoi(text)) : 96.f) / 96.f;
}

// A library-made window reads the display's scale, not the 1 of a window the
// system scales: the process was made DPI aware before the window was made.
TEST(OwnWindowContentScale, IsTheDisplaysDpiOver96)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(160, 120, 32), "scale");
    ASSERT_TRUE(window.isOpen());
    EXPECT_FLOAT_EQ(window.getContentScale(), probeScale());
    EXPECT_EQ(window.getSize(), kx::Vector2u(160, 120));
    window.close();
    EXPECT_FLOAT_EQ(window.getContentScale(), 1.f);
    EXPECT_EQ(errors.text(), "");
}
} // namespace
