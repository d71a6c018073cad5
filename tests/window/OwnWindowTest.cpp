// Windows the library creates, their loop and their setters, seen through the
// Win32 API and driven by input as a person gives it. Runs over the stand-in
// and, in the MinGW build, under Wine.
#include "ErrCapture.hpp"
#include "OwnWindowSupport.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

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
    {"default", kx::Style::Default, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_POPUP},
    {"title bar", kx::Style::Titlebar, WS_CAPTION, WS_THICKFRAME | WS_SYSMENU | WS_POPUP},
    {"title bar and close", kx::Style::Titlebar | kx::Style::Close, WS_CAPTION | WS_SYSMENU,
     WS_THICKFRAME | WS_POPUP},
    {"none", kx::Style::None, WS_POPUP, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU},
    {"sizing frame alone", kx::Style::Resize, WS_POPUP | WS_THICKFRAME, WS_CAPTION},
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
        EXPECT_EQ(errors.text(), "");
    }
    EXPECT_FALSE(classRegistered());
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

} // namespace
