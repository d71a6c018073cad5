// The frame and the size limits of top-level windows, on the stand-in and
// under Wine alike: what a style change leaves after SWP_FRAMECHANGED, the
// minimum track size, the defaults WM_GETMINMAXINFO carries and where a
// maximised window goes.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kxtest;

namespace
{
MINMAXINFO lastLimits{};

// Records the limits the system proposes, before the default procedure.
LRESULT CALLBACK limitsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO)
        lastLimits = *reinterpret_cast<const MINMAXINFO*>(lParam);
    return recordingProcedure(window, message, wParam, lParam);
}

class LimitsClass
{
public:
    LimitsClass()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = limitsProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KelmoLimitsWindow";
        RegisterClassW(&windowClass);
    }
    ~LimitsClass() { UnregisterClassW(L"KelmoLimitsWindow", GetModuleHandleW(nullptr)); }
};

SIZE windowSize(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

SIZE clientSize(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return SIZE{rect.right, rect.bottom};
}

class WindowFrameProbe : public ::testing::Test
{
protected:
    void SetUp() override { log().clear(); }

    void TearDown() override
    {
        for (HWND window : created)
            DestroyWindow(window);
        pumpMessages();
    }

    HWND make(DWORD style, int width, int height, const char* name = "top")
    {
        nameNextWindow(name);
        HWND window = CreateWindowExW(0, L"KelmoLimitsWindow", L"frame", style, 100, 100, width,
                                      height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        created.push_back(window);
        return window;
    }

    LimitsClass limitsClass;
    std::vector<HWND> created;
};

TEST_F(WindowFrameProbe, APopupStyleTakesEffectWithTheFrameChange)
{
    HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(static_cast<LONG>(WS_EX_WINDOWEDGE), GetWindowLongW(top, GWL_EXSTYLE));
    SetWindowLongPtrW(top, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    // A top-level window keeps clipping its siblings; the raised edge goes
    // with the frame.
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS),
              GetWindowLongW(top, GWL_STYLE));
    EXPECT_EQ(0, GetWindowLongW(top, GWL_EXSTYLE));
    EXPECT_EQ(392, clientSize(top).cx) << "the client area waits for SWP_FRAMECHANGED";
    SetWindowPos(top, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(400, clientSize(top).cx);
    EXPECT_EQ(300, clientSize(top).cy);
    SetWindowLongPtrW(top, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowPos(top, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(static_cast<LONG>(WS_EX_WINDOWEDGE), GetWindowLongW(top, GWL_EXSTYLE));
    EXPECT_EQ(392, clientSize(top).cx);
    EXPECT_EQ(273, clientSize(top).cy);
    // Set later without a caption, an overlapped window gets none.
    SetWindowLongPtrW(top, GWL_STYLE, WS_OVERLAPPED | WS_VISIBLE);
    EXPECT_EQ(static_cast<LONG>(WS_VISIBLE | WS_CLIPSIBLINGS), GetWindowLongW(top, GWL_STYLE));
}

TEST_F(WindowFrameProbe, SizesBelowTheMinimumTrackSize)
{
    const SIZE minimum{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    struct Case
    {
        const char* what;
        DWORD style;
        SIZE asked;
        SIZE expected;
    };
    // Overlapped and sizable windows keep to their minimum, which for a
    // frame without a border is twice the sizing border (3 pixels).
    const Case cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, {10, 5}, minimum},
        {"popup", WS_POPUP, {10, 5}, {10, 5}},
        {"popup with a border", WS_POPUP | WS_BORDER, {3, 2}, {3, 2}},
        {"sizable popup", WS_POPUP | WS_THICKFRAME, {3, 2}, {6, 6}},
    };
    for (const Case& c : cases)
    {
        HWND window = make(c.style, 200, 200);
        SetWindowPos(window, nullptr, 0, 0, c.asked.cx, c.asked.cy, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(c.expected.cx, windowSize(window).cx) << c.what;
        EXPECT_EQ(c.expected.cy, windowSize(window).cy) << c.what;
    }
    HWND small = make(WS_OVERLAPPEDWINDOW, 20, 10);
    EXPECT_EQ(minimum.cx, windowSize(small).cx) << "creation keeps to the minimum too";
    EXPECT_EQ(minimum.cy, windowSize(small).cy);
    EXPECT_EQ(0, clientSize(small).cy);
    MoveWindow(small, 0, 0, 5, 5, TRUE);
    EXPECT_EQ(minimum.cx, windowSize(small).cx);
}

TEST_F(WindowFrameProbe, LimitsProposedToTheWindow)
{
    struct Case
    {
        const char* what;
        DWORD style;
        int border;
        SIZE minimum;
    };
    const Case cases[] = {
        {"overlapped",
         WS_OVERLAPPEDWINDOW,
         4,
         {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)}},
        {"sizable popup", WS_POPUP | WS_THICKFRAME, 3, {6, 6}},
    };
    for (const Case& c : cases)
    {
        HWND window = make(c.style, 200, 200);
        lastLimits = MINMAXINFO{};
        SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        // The maximised frame hangs its border outside the screen.
        EXPECT_EQ(1920 + 2 * c.border, lastLimits.ptMaxSize.x) << c.what;
        EXPECT_EQ(1080 + 2 * c.border, lastLimits.ptMaxSize.y) << c.what;
        EXPECT_EQ(-c.border, lastLimits.ptMaxPosition.x) << c.what;
        EXPECT_EQ(-c.border, lastLimits.ptMaxPosition.y) << c.what;
        EXPECT_EQ(c.minimum.cx, lastLimits.ptMinTrackSize.x) << c.what;
        EXPECT_EQ(c.minimum.cy, lastLimits.ptMinTrackSize.y) << c.what;
        EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), lastLimits.ptMaxTrackSize.x) << c.what;
        EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK), lastLimits.ptMaxTrackSize.y) << c.what;
    }
}

TEST_F(WindowFrameProbe, AMaximisedFrameHangsOutsideTheScreen)
{
    HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    pumpMessages();
    ShowWindow(top, SW_MAXIMIZE);
    RECT rect{};
    GetWindowRect(top, &rect);
    EXPECT_EQ(-4, rect.left);
    EXPECT_EQ(-4, rect.top);
    EXPECT_EQ(1924, rect.right);
    EXPECT_EQ(1084, rect.bottom);
    EXPECT_EQ(1920, clientSize(top).cx);
    EXPECT_EQ(1080 + 8 - 27, clientSize(top).cy);
    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &rect);
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(400, rect.right - rect.left);
}
} // namespace
