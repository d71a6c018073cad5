// Where the platform's headers and the library's are both seen, the
// library's window handle is the platform's own type, so handles pass either
// way without casts: HWND on the Win32 backend, the X window id on X11.
// GoogleTest first: it has a None of its own, which Xlib's macro would hide.
#include <gtest/gtest.h>

#include <kelmo/Config.hpp>

#if KELMO_BACKEND_WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#endif

#include <kelmo/window/Window.hpp>

#include <type_traits>

#if KELMO_BACKEND_WIN32
static_assert(std::is_same<kx::WindowHandle, HWND>::value,
              "the library's handle is the platform's HWND");
#else
static_assert(std::is_same<kx::WindowHandle, ::Window>::value,
              "the library's handle is the X window id");
#endif

namespace
{

TEST(PublicHeaders, TheHandleIsThePlatformsHandle)
{
    kx::Window window;
    EXPECT_EQ(window.getSystemHandle(), kx::WindowHandle());
}

} // namespace
