// Windows the library creates, over the stand-in's counts of live objects and
// its display modes: nothing is left once the last window goes, and a
// fullscreen window switches the display's size and gives it back.
#include "ErrCapture.hpp"
#include "OwnWindowSupport.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/window/Cursor.hpp>
#include <kelmo/window/Window.hpp>

#include <standin/failure_control.hpp>
#include <standin/gl_control.hpp>
#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace owntest;
using testsupport::ErrCapture;

namespace
{

TEST(OwnWindowStandin, NothingIsLeftOnceTheLastWindowCloses)
{
    ASSERT_EQ(standin::liveWindows(), 0);
    {
        ErrCapture errors;
        kx::RenderWindow first(kx::VideoMode(200, 150, 32), "first");
        kx::Window second(kx::VideoMode(120, 90, 32), "second", kx::Style::None);
        first.clear();
        first.display();
        EXPECT_GE(standin::liveRenderingContexts(), 2);
        EXPECT_EQ(standin::registeredClasses(), 1);
        second.close();
        EXPECT_EQ(standin::registeredClasses(), 1);
        first.close();
        EXPECT_EQ(standin::registeredClasses(), 0);
        EXPECT_EQ(errors.text(), "");
    }
    // The hidden shared context went with the last resource.
    EXPECT_EQ(standin::liveWindows(), 0);
    EXPECT_EQ(standin::liveDeviceContexts(), 0);
    EXPECT_EQ(standin::liveRenderingContexts(), 0);
    EXPECT_EQ(standin::liveIcons(), 0);
}

TEST(OwnWindowStandin, TheArrowShowsOverANewWindowBeforeAnyCallToShowOrHideIt)
{
    kx::Window window(kx::VideoMode(200, 150, 32), "arrow");
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    pollFor(window, 20);
    SetCursor(nullptr);
    const RECT client = clientOnScreen(handle);
    standin::moveMouse(client.left + 40, client.top + 30);
    const HCURSOR arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    pollUntil(window, [&](const kx::Event&) { return standin::currentCursor() == arrow; });
    EXPECT_EQ(standin::currentCursor(), arrow);
    standin::moveMouse(1900, 1050);
}

// A cursor made from pixels is destroyed with its object; a system cursor is
// the system's, still there for another object of the same kind.
TEST(OwnWindowStandin, EachCursorGivesBackWhatItMadeAndNoMore)
{
    kx::Window window(kx::VideoMode(200, 150, 32), "cursors");
    const int before = standin::liveIcons();
    const int bitmapsBefore = standin::liveBitmaps();
    {
        kx::Cursor custom;
        const std::vector<std::uint8_t> pixels(16 * 8 * 4, 200);
        ASSERT_TRUE(custom.loadFromPixels(pixels.data(), kx::Vector2u(16, 8), kx::Vector2u(0, 0)));
        EXPECT_EQ(standin::liveIcons(), before + 1);
        // The bitmaps it was made from are copied into it and given back.
        EXPECT_EQ(standin::liveBitmaps(), bitmapsBefore);
    }
    EXPECT_EQ(standin::liveIcons(), before);
    kx::Cursor kept;
    ASSERT_TRUE(kept.loadFromSystem(kx::Cursor::Type::Hand));
    {
        kx::Cursor gone;
        ASSERT_TRUE(gone.loadFromSystem(kx::Cursor::Type::Hand));
    }
    window.setMouseCursor(kept);
    const HWND handle = window.getSystemHandle();
    SetForegroundWindow(handle);
    const RECT client = clientOnScreen(handle);
    standin::moveMouse(client.left + 40, client.top + 30);
    const HCURSOR hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));
    pollUntil(window, [&](const kx::Event&) { return standin::currentCursor() == hand; });
    EXPECT_EQ(standin::currentCursor(), hand);
    // Shown when its object goes, the system's cursor stays as it is.
    {
        kx::Cursor shown;
        ASSERT_TRUE(shown.loadFromSystem(kx::Cursor::Type::Text));
        window.setMouseCursor(shown);
        const HCURSOR text = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));
        standin::moveMouse(client.left + 41, client.top + 30);
        pollUntil(window, [&](const kx::Event&) { return standin::currentCursor() == text; });
        ASSERT_EQ(standin::currentCursor(), text);
    }
    EXPECT_EQ(standin::currentCursor(), LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)));
    standin::moveMouse(1900, 1050);
}

class FullscreenStandin : public ::testing::Test
{
protected:
    FullscreenStandin() { standin::setDisplaySizes({SIZE{1920, 1080}, SIZE{1280, 720}}); }
    ~FullscreenStandin() override { standin::setDisplaySizes({}); }
};

TEST_F(FullscreenStandin, SwitchesTheDisplaySizeAndGivesItBack)
{
    ErrCapture errors;
    {
        kx::RenderWindow window(kx::VideoMode(1280, 720, 32), "full", kx::Style::Fullscreen);
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1280, 720, 32));
        // A temporary mode: it is not written to the registry, and Windows
        // drops it on a switch to another desktop.
        EXPECT_EQ(standin::lastDisplayChangeFlags(), DWORD(CDS_FULLSCREEN));
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
        EXPECT_EQ(window.getSize(), kx::Vector2u(1280, 720));
        EXPECT_EQ(window.getDefaultView().getSize(), kx::Vector2f(1280, 720));
    }
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1920, 1080, 32));
    EXPECT_EQ(errors.text(), "");
}

TEST_F(FullscreenStandin, AModeTheDisplayRefusesOpensANormalWindow)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(800, 600, 32), "refused", kx::Style::Fullscreen);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(errors.text(),
              "Failed to switch the display to 800 x 600 at 32 bits per pixel for a fullscreen "
              "window (the display does not offer that mode); it opens as a normal window "
              "instead\n");
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1920, 1080, 32));
    EXPECT_EQ(window.getSize(), kx::Vector2u(800, 600));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window.getSystemHandle(), GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, DWORD(WS_CAPTION));

    // It holds no fullscreen: the next one may switch.
    ErrCapture later;
    kx::Window full(kx::VideoMode(1280, 720, 32), "full", kx::Style::Fullscreen);
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1280, 720, 32));
    EXPECT_EQ(later.text(), "");
}

WNDPROC watchedProcedure = nullptr;
int displayChanges = 0;

LRESULT CALLBACK displayWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DISPLAYCHANGE)
        ++displayChanges;
    return CallWindowProcW(watchedProcedure, window, message, wParam, lParam);
}

// Every display change is announced (WM_DISPLAYCHANGE) even when the mode
// stays the same: the display is switched only when the fullscreen window's
// state changes, never again for a mode already running or a desktop
// already back.
TEST_F(FullscreenStandin, TheDisplayIsSwitchedOnlyWhenTheStateChanges)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(1280, 720, 32), "full", kx::Style::Fullscreen);
    const HWND handle = window.getSystemHandle();
    kx::Window other(kx::VideoMode(200, 150, 32), "other");
    pollFor(window, 50);
    ASSERT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1920, 1080, 32));
    watchedProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        other.getSystemHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&displayWatcher)));
    displayChanges = 0;

    ShowWindow(handle, SW_RESTORE);
    pollFor(window, 50);
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1280, 720, 32));
    EXPECT_EQ(displayChanges, 1);
    SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(displayChanges, 1) << "the mode already runs";

    SetForegroundWindow(other.getSystemHandle());
    pollFor(window, 50);
    EXPECT_EQ(kx::VideoMode::getDesktopMode(), kx::VideoMode(1920, 1080, 32));
    EXPECT_EQ(displayChanges, 2);
    window.close();
    EXPECT_EQ(displayChanges, 2) << "the desktop has its mode already";
    SetWindowLongPtrW(other.getSystemHandle(), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(watchedProcedure));
    EXPECT_EQ(errors.text(), "");
}

// The window class is registered for the module that unregistering names:
// without the module nothing is registered, and a module query failing when
// the last window goes still leaves no class behind for the next one to trip
// over.
TEST(OwnWindowStandin, AFailingModuleQueryLeavesNoClassRegistered)
{
    {
        standin::failSystemCall("GetModuleHandleW", ERROR_MOD_NOT_FOUND);
        ErrCapture errors;
        kx::Window refused(kx::VideoMode(200, 150, 32), "refused");
        standin::resetSystemFailures();
        EXPECT_FALSE(refused.isOpen());
        const std::string text = errors.text();
        EXPECT_EQ(text.rfind("Failed to register the window class: ", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
        EXPECT_EQ(standin::registeredClasses(), 0);
    }
    {
        ErrCapture errors;
        kx::Window window(kx::VideoMode(200, 150, 32), "opens");
        ASSERT_TRUE(window.isOpen());
        standin::failSystemCall("GetModuleHandleW", ERROR_MOD_NOT_FOUND);
        window.close();
        standin::resetSystemFailures();
        EXPECT_EQ(standin::registeredClasses(), 0);
        EXPECT_EQ(errors.text(), "");
    }
    ErrCapture errors;
    kx::Window again(kx::VideoMode(200, 150, 32), "again");
    EXPECT_TRUE(again.isOpen());
    EXPECT_EQ(errors.text(), "");
}

int alphaBitsOf(const kx::Window& window)
{
    const HDC dc = GetDC(window.getSystemHandle());
    PIXELFORMATDESCRIPTOR format{};
    DescribePixelFormat(dc, GetPixelFormat(dc), sizeof(format), &format);
    ReleaseDC(window.getSystemHandle(), dc);
    return format.cAlphaBits;
}

// Without the desktop's mode a window of the library's own would be centred
// on a desktop of 0 x 0 pixels and get a pixel format of 0 bits, without
// alpha: it says so once and is placed and drawn as on a 32-bit desktop.
TEST(OwnWindowStandin, AnUnreadableDesktopModeIsReportedOnceAndDrawnAt32Bits)
{
    ErrCapture errors;
    standin::failSystemCall("EnumDisplaySettingsW", ERROR_INVALID_PARAMETER);
    kx::RenderWindow window(kx::VideoMode(200, 150, 32), "no desktop");
    standin::resetSystemFailures();
    ASSERT_TRUE(window.isOpen());
    const std::string text = errors.text();
    EXPECT_EQ(text.rfind("Failed to read the desktop's display mode: ", 0), 0u) << text;
    const std::string tail =
        "; the window is placed at the top-left corner and drawn at 32 bits per pixel\n";
    EXPECT_EQ(text.size() > tail.size() ? text.substr(text.size() - tail.size()) : text, tail);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(window.getPosition(), kx::Vector2i(0, 0));
    EXPECT_EQ(alphaBitsOf(window), 8);
    window.clear(kx::Color(10, 20, 30, 40));
    EXPECT_EQ(window.capture().getPixel(5, 5), kx::Color(10, 20, 30, 40));
}

} // namespace
