// The last error that WGL calls leave, asserted as platform/DIFFERENCES.md
// lists it: a refused wglShareLists and a context version that cannot be made
// set ERROR_INVALID_OPERATION and ERROR_INVALID_VERSION_ARB as documented on
// the stand-in, while Wine leaves the last error as it was.
#include "GlTestWindow.hpp"

#include <gtest/gtest.h>

namespace
{
#ifdef _WIN32
constexpr bool underWine = true;
#else
constexpr bool underWine = false;
#endif
const DWORD untouched = 0xDEAD;
} // namespace

TEST(WglLastErrorProbe, SharingAndAttributeContexts)
{
    CurrentGuard guard;
    GlTestWindow window;
    ASSERT_GT(window.setFormat(), 0);
    const HGLRC first = wglCreateContext(window.dc);
    const HGLRC second = wglCreateContext(window.dc);
    const HGLRC used = wglCreateContext(window.dc);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SetLastError(untouched);
    ASSERT_TRUE(wglShareLists(first, second));
    EXPECT_EQ(GetLastError(), untouched);

    // A context that already holds objects cannot take others' lists.
    ASSERT_TRUE(wglMakeCurrent(window.dc, used));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(wglMakeCurrent(window.dc, first));
    SetLastError(untouched);
    const BOOL sharedWithUsed = wglShareLists(first, used);
    const DWORD afterRefusedSharing = GetLastError();

    auto create = procAddress<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
    ASSERT_NE(create, nullptr);
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 2, WGL_CONTEXT_MINOR_VERSION_ARB, 1,
                              0};
    SetLastError(untouched);
    const HGLRC third = create(window.dc, first, attributes);
    EXPECT_NE(third, nullptr);
    const DWORD afterAttributes = GetLastError();
    const int impossible[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 99, WGL_CONTEXT_MINOR_VERSION_ARB, 0,
                              0};
    SetLastError(untouched);
    const HGLRC none = create(window.dc, first, impossible);
    const DWORD afterImpossible = GetLastError();
    std::printf("sharing into a used context: %d, last error %lu; attributes: %lu; "
                "version 99: %p, %lu\n",
                sharedWithUsed, static_cast<unsigned long>(afterRefusedSharing),
                static_cast<unsigned long>(afterAttributes), static_cast<void*>(none),
                static_cast<unsigned long>(afterImpossible));
    EXPECT_FALSE(sharedWithUsed);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(afterAttributes, untouched);
    EXPECT_EQ(afterRefusedSharing, underWine ? untouched : DWORD(ERROR_INVALID_OPERATION));
    EXPECT_EQ(afterImpossible, underWine ? untouched : DWORD(ERROR_INVALID_VERSION_ARB));

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(third);
    wglDeleteContext(used);
    wglDeleteContext(second);
    wglDeleteContext(first);
}
