// What a window's own messages carry about its creation, activation and
// state changes, on the stand-in and under Wine alike.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace kxtest;

namespace
{
#ifdef _WIN32
constexpr bool underWine = true;
#else
constexpr bool underWine = false;
#endif
// The WINDOWPOS flag of a move that minimises, maximises or restores, which
// the SWP_ constants do not name.
constexpr UINT stateChanged = 0x8000;

struct Detail
{
    HWND window;
    UINT message;
    DWORD style; // WM_NCCREATE, WM_CREATE: the creation structure's
    DWORD exStyle;
    LPARAM lParam;  // WM_NCACTIVATE
    UINT flags;     // WM_WINDOWPOSCHANGED
    RECT rectangle; // WM_NCCALCSIZE: the proposed window rectangle
};
std::vector<Detail> details;

LRESULT CALLBACK detailProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Detail detail{window, message, 0, 0, 0, 0, {}};
    switch (message)
    {
    case WM_NCCREATE:
    case WM_CREATE:
        detail.style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTW*>(lParam)->style);
        detail.exStyle = reinterpret_cast<CREATESTRUCTW*>(lParam)->dwExStyle;
        break;
    case WM_NCACTIVATE:
        detail.lParam = lParam;
        break;
    case WM_WINDOWPOSCHANGED:
        detail.flags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
        break;
    case WM_NCCALCSIZE:
        if (wParam)
            detail.rectangle = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        else
            detail.rectangle = *reinterpret_cast<RECT*>(lParam);
        break;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
    details.push_back(detail);
    return DefWindowProcW(window, message, wParam, lParam);
}

const Detail* lastOf(HWND window, UINT message)
{
    for (auto it = details.rbegin(); it != details.rend(); ++it)
        if (it->window == window && it->message == message)
            return &*it;
    return nullptr;
}

class WindowStateProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = detailProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KelmoDetailWindow";
        RegisterClassW(&windowClass);
        details.clear();
    }
    void TearDown() override
    {
        for (HWND window : made)
            DestroyWindow(window);
        pumpMessages();
        UnregisterClassW(L"KelmoDetailWindow", GetModuleHandleW(nullptr));
    }
    HWND make(DWORD style, HWND parent, int x, int y, int width, int height)
    {
        HWND window = CreateWindowExW(0, L"KelmoDetailWindow", L"detail", style, x, y, width,
                                      height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!parent)
            made.push_back(window);
        return window;
    }
    std::vector<HWND> made;
};
} // namespace

TEST_F(WindowStateProbe, CreationMessagesCarryTheCallersStyle)
{
    const struct
    {
        const char* what;
        DWORD style;
        bool child;
        DWORD exStyle; // the system's: an overlapped window has the raised edge
    } cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, false, WS_EX_WINDOWEDGE},
        {"popup", WS_POPUP | WS_VISIBLE, false, 0},
        {"child", WS_CHILD | WS_VISIBLE, true, 0},
    };
    HWND parent = make(WS_OVERLAPPEDWINDOW, nullptr, 100, 100, 400, 300);
    for (const auto& item : cases)
    {
        details.clear();
        HWND window = make(item.style, item.child ? parent : nullptr, 10, 20, 200, 100);
        ASSERT_NE(window, nullptr) << item.what;
        const Detail* ncCreate = lastOf(window, WM_NCCREATE);
        const Detail* create = lastOf(window, WM_CREATE);
        ASSERT_NE(ncCreate, nullptr);
        ASSERT_NE(create, nullptr);
        const DWORD actual = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        std::printf(
            "%s: asked 0x%lx, WM_NCCREATE 0x%lx (ex 0x%lx), WM_CREATE 0x%lx, window 0x%lx\n",
            item.what, static_cast<unsigned long>(item.style),
            static_cast<unsigned long>(ncCreate->exStyle),
            static_cast<unsigned long>(ncCreate->style), static_cast<unsigned long>(create->style),
            static_cast<unsigned long>(actual));
        EXPECT_EQ(ncCreate->style, item.style) << item.what;
        EXPECT_EQ(create->style, item.style) << item.what;
        EXPECT_EQ(ncCreate->exStyle, item.exStyle) << item.what;
        if (!item.child)
        {
            EXPECT_TRUE(actual & WS_CLIPSIBLINGS) << item.what;
        }
    }
}

TEST_F(WindowStateProbe, NonClientActivationNamesTheOtherWindow)
{
    HWND first = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 100, 300, 200);
    HWND second = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 500, 100, 300, 200);
    SetActiveWindow(first);
    pumpMessages();
    details.clear();
    SetActiveWindow(second);
    pumpMessages();
    const Detail* leaving = lastOf(first, WM_NCACTIVATE);
    const Detail* arriving = lastOf(second, WM_NCACTIVATE);
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(arriving, nullptr);
    EXPECT_EQ(leaving->lParam, reinterpret_cast<LPARAM>(second));
    EXPECT_EQ(arriving->lParam, reinterpret_cast<LPARAM>(first));
}

// Each move that changes the state is marked so; those into and out of an
// icon also drop the old pixels. A minimised or maximised window has the
// size the system metrics give (Wine's SM_CYMAXIMIZED is larger than its
// maximised windows, and its minimised ones are lower than Windows').
TEST_F(WindowStateProbe, MinimisingMaximisingAndRestoringChangeTheState)
{
    HWND window = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 100, 400, 300);
    pumpMessages();
    const SIZE minimised{GetSystemMetrics(SM_CXMINIMIZED), GetSystemMetrics(SM_CYMINIMIZED)};
    const SIZE maximised{GetSystemMetrics(SM_CXMAXIMIZED),
                         underWine ? GetSystemMetrics(SM_CYMAXIMIZED) - 30
                                   : GetSystemMetrics(SM_CYMAXIMIZED)};
    EXPECT_EQ(minimised.cx, 160);
    EXPECT_EQ(minimised.cy, underWine ? 24 : 27);
    const SIZE restored{400, 300};
    const struct
    {
        const char* what;
        int command;
        UINT flags;
        SIZE frame;
    } steps[] = {
        {"minimise", SW_MINIMIZE, SWP_NOCOPYBITS | SWP_NOACTIVATE, minimised},
        {"restore", SW_RESTORE, SWP_NOCOPYBITS, restored},
        {"maximise", SW_MAXIMIZE, 0, maximised},
        {"restore", SW_RESTORE, 0, restored},
        {"show minimised", SW_SHOWMINIMIZED, SWP_NOCOPYBITS, minimised},
        {"restore", SW_RESTORE, SWP_NOCOPYBITS, restored},
    };
    for (const auto& step : steps)
    {
        details.clear();
        ShowWindow(window, step.command);
        pumpMessages();
        const Detail* changed = lastOf(window, WM_WINDOWPOSCHANGED);
        ASSERT_NE(changed, nullptr) << step.what;
        EXPECT_EQ(changed->flags, stateChanged | SWP_FRAMECHANGED | SWP_NOZORDER | step.flags)
            << step.what;
        RECT frame{};
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.right - frame.left, step.frame.cx) << step.what;
        EXPECT_EQ(frame.bottom - frame.top, step.frame.cy) << step.what;
    }
}

TEST_F(WindowStateProbe, AChildsProposedRectangle)
{
    HWND parent = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 100, 400, 300);
    details.clear();
    HWND child = make(WS_CHILD | WS_VISIBLE | WS_BORDER, parent, 10, 20, 200, 100);
    ASSERT_NE(child, nullptr);
    const Detail* first = lastOf(child, WM_NCCALCSIZE);
    ASSERT_NE(first, nullptr);
    details.clear();
    SetWindowPos(child, nullptr, 30, 40, 220, 120, SWP_NOZORDER);
    const Detail* moved = lastOf(child, WM_NCCALCSIZE);
    ASSERT_NE(moved, nullptr);
    // In the parent's client coordinates.
    EXPECT_EQ(moved->rectangle.left, 30);
    EXPECT_EQ(moved->rectangle.top, 40);
    EXPECT_EQ(moved->rectangle.right, 250);
    EXPECT_EQ(moved->rectangle.bottom, 160);
}
