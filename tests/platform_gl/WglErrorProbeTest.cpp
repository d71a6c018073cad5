// The results and last errors that refused WGL calls leave, on the stand-in
// and under Wine alike. Where Wine leaves the last error untouched although
// the documentation has the caller ask GetLastError, the stand-in sets one and
// the probe checks only the result.
#include "GlTestWindow.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
const DWORD untouched = 0xDEAD;

struct Outcome
{
    BOOL result;
    DWORD error;
};

template <typename Call> Outcome outcomeOf(Call call)
{
    SetLastError(untouched);
    const BOOL result = call() ? TRUE : FALSE;
    return Outcome{result, GetLastError()};
}

void expectRefused(const char* what, const Outcome& outcome, DWORD error)
{
    EXPECT_FALSE(outcome.result) << what;
    EXPECT_EQ(error, outcome.error) << what;
}

void expectDone(const char* what, const Outcome& outcome)
{
    EXPECT_TRUE(outcome.result) << what;
    EXPECT_EQ(untouched, outcome.error) << what << ": success leaves the last error alone";
}

HGLRC const bogus = reinterpret_cast<HGLRC>(static_cast<std::uintptr_t>(0x1234));

TEST(WglErrorProbe, ReleasingAndBadHandles)
{
    CurrentGuard guard;
    GlTestWindow window;
    expectRefused("release with nothing current",
                  outcomeOf([] { return wglMakeCurrent(nullptr, nullptr); }), ERROR_INVALID_HANDLE);
    expectRefused("delete null", outcomeOf([] { return wglDeleteContext(nullptr); }),
                  ERROR_INVALID_HANDLE);
    expectRefused("delete unknown", outcomeOf([] { return wglDeleteContext(bogus); }),
                  ERROR_INVALID_HANDLE);
    expectRefused("swap without a device context", outcomeOf([] { return SwapBuffers(nullptr); }),
                  ERROR_INVALID_HANDLE);
    expectRefused("create without a pixel format",
                  outcomeOf([&] { return wglCreateContext(window.dc) != nullptr; }),
                  ERROR_INVALID_PIXEL_FORMAT);
    ASSERT_GT(window.setFormat(), 0);
    const HGLRC context = wglCreateContext(window.dc);
    ASSERT_NE(nullptr, context);
    expectRefused("make an unknown context current",
                  outcomeOf([&] { return wglMakeCurrent(window.dc, bogus); }),
                  ERROR_INVALID_HANDLE);
    EXPECT_EQ(nullptr, wglGetCurrentContext());
    expectRefused("make current without a device context",
                  outcomeOf([&] { return wglMakeCurrent(nullptr, context); }),
                  ERROR_INVALID_HANDLE);
    expectRefused("share with an unknown context",
                  outcomeOf([&] { return wglShareLists(context, bogus); }), ERROR_INVALID_HANDLE);
    expectDone("make current", outcomeOf([&] { return wglMakeCurrent(window.dc, context); }));
    expectDone("make current again", outcomeOf([&] { return wglMakeCurrent(window.dc, context); }));
    expectDone("release with a device context",
               outcomeOf([&] { return wglMakeCurrent(window.dc, nullptr); }));
    EXPECT_EQ(nullptr, wglGetCurrentContext());
    expectRefused("release again", outcomeOf([] { return wglMakeCurrent(nullptr, nullptr); }),
                  ERROR_INVALID_HANDLE);
    wglMakeCurrent(window.dc, context);
    expectDone("release what is current",
               outcomeOf([] { return wglMakeCurrent(nullptr, nullptr); }));
    expectDone("delete", outcomeOf([&] { return wglDeleteContext(context); }));
    expectRefused("delete twice", outcomeOf([&] { return wglDeleteContext(context); }),
                  ERROR_INVALID_HANDLE);
}

TEST(WglErrorProbe, PixelFormatRefusals)
{
    GlTestWindow window;
    const int format = window.setFormat();
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR descriptor = GlTestWindow::request();
    expectDone("the same format again",
               outcomeOf([&] { return SetPixelFormat(window.dc, format, &descriptor); }));
    const int other = format == 1 ? 2 : 1;
    EXPECT_FALSE(outcomeOf([&] { return SetPixelFormat(window.dc, other, &descriptor); }).result);
    EXPECT_EQ(0, DescribePixelFormat(window.dc, 0, sizeof descriptor, &descriptor));
    EXPECT_EQ(0, DescribePixelFormat(window.dc, 100000, sizeof descriptor, &descriptor));
    SetLastError(untouched);
    EXPECT_EQ(nullptr, wglGetProcAddress("glNoSuchFunction"));
    EXPECT_EQ(untouched, GetLastError());
}
} // namespace
