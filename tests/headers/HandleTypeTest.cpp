// Where the platform's headers and the library's are both seen, the
// library's window handle is the platform's own type, so handles pass either
// way without casts.
#include <windows.h>

#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <type_traits>

static_assert(std::is_same<kx::WindowHandle, HWND>::value,
              "the library's handle is the platform's HWND");

namespace
{

TEST(PublicHeaders, TheHandleIsTheWindowsHandle)
{
    kx::Window window;
    HWND handle = window.getSystemHandle();
    EXPECT_EQ(handle, nullptr);
}

} // namespace
