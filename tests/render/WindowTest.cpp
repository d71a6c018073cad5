// The window over a native view: set-up, activation, size, presentation and
// the take-over of a second native window. Runs over the stand-in and under
// Wine.
#include "RenderTestSupport.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

namespace
{

using rendertest::ErrCapture;
using rendertest::NativeView;

// Records what the set-up hook saw.
class ProbeWindow : public kx::Window
{
public:
    int creations = 0;
    int resizes = 0;
    HWND windowCurrentAtCreate = nullptr;

protected:
    void onCreate() override
    {
        ++creations;
        windowCurrentAtCreate = WindowFromDC(wglGetCurrentDC());
    }
    void onResize() override { ++resizes; }
};

TEST(Window, OwnRenderWindowAsksForTheSettingsItWasGiven)
{
    // A depth buffer asked for reaches the pixel format of the window's
    // device context; the default settings ask for none.
    kx::ContextSettings settings;
    settings.depthBits = 24;
    kx::RenderWindow window(kx::VideoMode(64u, 48u, 32u), "settings", kx::Style::Default, settings);
    const HWND handle = window.getSystemHandle();
    ASSERT_NE(nullptr, handle);
    const HDC dc = GetDC(handle);
    PIXELFORMATDESCRIPTOR format{};
    ASSERT_NE(0, DescribePixelFormat(dc, GetPixelFormat(dc), sizeof format, &format));
    ReleaseDC(handle, dc);
    EXPECT_GE(format.cDepthBits, 24);
}

TEST(Window, EmptyWindowNeitherActivatesNorDisplays)
{
    ErrCapture errors;
    kx::Window window;
    EXPECT_FALSE(window.setActive(true));
    EXPECT_FALSE(window.setActive(false));
    window.display();
    kx::Event event;
    EXPECT_FALSE(window.pollEvent(event));
    EXPECT_EQ(window.getSize(), kx::Vector2u(0, 0));
    EXPECT_EQ(errors.text(), "");
}

TEST(Window, CreateShowsTheViewAndRunsTheHookWithItsContextCurrent)
{
    NativeView view;
    ShowWindow(view.handle(), SW_HIDE);
    ErrCapture errors;
    ProbeWindow window;
    window.create(view.handle(), kx::ContextSettings());

    EXPECT_TRUE(IsWindowVisible(view.handle()));
    EXPECT_EQ(window.getSize(), kx::Vector2u(300, 400));
    EXPECT_EQ(window.creations, 1);
    EXPECT_EQ(window.windowCurrentAtCreate, view.handle());
    EXPECT_TRUE(window.setActive(true));
    EXPECT_EQ(WindowFromDC(wglGetCurrentDC()), view.handle());
    window.display();
    EXPECT_EQ(errors.text().find("Failed to activate"), std::string::npos) << errors.text();
}

TEST(Window, DeactivatingLeavesTheThreadWithAnotherContext)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    ASSERT_TRUE(window.setActive(true));
    EXPECT_TRUE(window.setActive(false));
    EXPECT_NE(wglGetCurrentContext(), nullptr);
    EXPECT_NE(WindowFromDC(wglGetCurrentDC()), view.handle());
}

TEST(Window, SizeIsTheOneReadAtCreate)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    SetWindowPos(view.handle(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(window.getSize(), kx::Vector2u(300, 400));
}

TEST(Window, PollEventHandsOutAResizeAndUpdatesTheSize)
{
    NativeView view;
    ProbeWindow window;
    window.create(view.handle());
    SetWindowPos(view.handle(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);

    kx::Event event;
    bool resized = false;
    while (window.pollEvent(event))
        if (event.type == kx::EventType::Resized)
        {
            resized = true;
            EXPECT_EQ(event.size.width, 200u);
            EXPECT_EQ(event.size.height, 100u);
        }
    EXPECT_TRUE(resized);
    EXPECT_EQ(window.getSize(), kx::Vector2u(200, 100));
    EXPECT_EQ(window.resizes, 1);
}

TEST(Window, SecondCreateGivesTheFirstViewItsProcedureBack)
{
    NativeView first(20, 20);
    NativeView second(400, 20);
    const LONG_PTR firstProcedure = GetWindowLongPtrW(first.handle(), GWLP_WNDPROC);
    const LONG_PTR secondProcedure = GetWindowLongPtrW(second.handle(), GWLP_WNDPROC);

    ProbeWindow window;
    window.create(first.handle());
    EXPECT_NE(GetWindowLongPtrW(first.handle(), GWLP_WNDPROC), firstProcedure);
    window.create(second.handle());
    EXPECT_EQ(GetWindowLongPtrW(first.handle(), GWLP_WNDPROC), firstProcedure);
    EXPECT_NE(GetWindowLongPtrW(second.handle(), GWLP_WNDPROC), secondProcedure);
    EXPECT_EQ(window.creations, 2);
    EXPECT_EQ(window.windowCurrentAtCreate, second.handle());
}

TEST(Window, DestructionGivesTheProcedureBack)
{
    NativeView view;
    const LONG_PTR procedure = GetWindowLongPtrW(view.handle(), GWLP_WNDPROC);
    {
        kx::Window window;
        window.create(view.handle());
    }
    EXPECT_EQ(GetWindowLongPtrW(view.handle(), GWLP_WNDPROC), procedure);
}

} // namespace
