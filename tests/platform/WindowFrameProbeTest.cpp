// The frame and the size limits of top-level windows, on the stand-in and
// under Wine alike: what a style change leaves after SWP_FRAMECHANGED, the
// minimum track size, the defaults WM_GETMINMAXINFO carries and where a
// maximised window goes.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ios>
#include <vector>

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

// Maximised, minimised from there, and restored: the window opens maximised
// again, then goes back to its normal place.
TEST_F(WindowFrameProbe, MaximiseMinimiseAndRestoreTwice)
{
    HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    SetForegroundWindow(top);
    pumpMessages();
    log().keepOnly({WM_QUERYOPEN, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,
                    WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    const std::vector<ExpectedMessage> toMaximised{
        msg("top", WM_GETMINMAXINFO),
        msg("top", WM_WINDOWPOSCHANGING),
        msg("top", WM_GETMINMAXINFO),
        msgW("top", WM_NCCALCSIZE, TRUE),
        msg("top", WM_WINDOWPOSCHANGED),
        msgWL("top", WM_MOVE, 0, MAKELPARAM(0, 19)),
        msgWL("top", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1061)),
    };
    std::vector<ExpectedMessage> reopened{msg("top", WM_QUERYOPEN)};
    reopened.insert(reopened.end(), toMaximised.begin(), toMaximised.end());
    // Where the minimised window goes differs (see MinimiseAndRestore).
    struct Step
    {
        const char* what;
        int command;
        std::vector<ExpectedMessage> expected;
        BOOL zoomed;
    };
    const Step steps[] = {
        {"maximise", SW_MAXIMIZE, toMaximised, TRUE},
        {"maximise again", SW_MAXIMIZE, {}, TRUE},
        {"minimise",
         SW_MINIMIZE,
         {msg("top", WM_WINDOWPOSCHANGING), msg("top", WM_GETMINMAXINFO),
          msgW("top", WM_NCCALCSIZE, TRUE), msg("top", WM_WINDOWPOSCHANGED),
          msgW("top", WM_MOVE, 0), msgWL("top", WM_SIZE, SIZE_MINIMIZED, 0)},
         FALSE},
        {"restore from minimised", SW_RESTORE, reopened, TRUE},
        {"restore from maximised",
         SW_RESTORE,
         {msg("top", WM_WINDOWPOSCHANGING), msg("top", WM_GETMINMAXINFO),
          msgW("top", WM_NCCALCSIZE, TRUE), msg("top", WM_WINDOWPOSCHANGED),
          msgWL("top", WM_MOVE, 0, MAKELPARAM(104, 123)),
          msgWL("top", WM_SIZE, SIZE_RESTORED, MAKELPARAM(392, 273))},
         FALSE},
    };
    for (const Step& step : steps)
    {
        log().clear();
        ShowWindow(top, step.command);
        std::printf("--- %s\n%s", step.what, describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), step.expected)) << step.what;
        EXPECT_EQ(step.zoomed, IsZoomed(top)) << step.what;
    }
    log().keepOnly({});
}

// A pop-up hears its size and place right after WM_CREATE, shown or not; an
// overlapped window only when it is first shown.
TEST_F(WindowFrameProbe, APopupHearsItsSizeRightAfterCreation)
{
    log().keepOnly({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                    WM_WINDOWPOSCHANGED});
    for (DWORD visible : {DWORD{0}, DWORD{WS_VISIBLE}})
    {
        log().clear();
        HWND popup = make(WS_POPUP | visible, 200, 100, "popup");
        std::vector<ExpectedMessage> expected{
            msg("popup", WM_NCCREATE),
            msgW("popup", WM_NCCALCSIZE, FALSE),
            msg("popup", WM_CREATE),
            msgWL("popup", WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100)),
            msgWL("popup", WM_MOVE, 0, MAKELPARAM(100, 100)),
        };
        if (visible)
            expected.insert(expected.end(), {msgW("popup", WM_SHOWWINDOW, TRUE),
                                             msg("popup", WM_WINDOWPOSCHANGED)});
        std::printf("--- pop-up created %s\n%s", visible ? "visible" : "hidden",
                    describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), expected));
        DestroyWindow(popup);
        created.pop_back();
    }
    log().keepOnly({});
}
} // namespace

namespace
{
// Minimising the active window takes its focus away; restoring gives it back.
// Wine also sends WM_ACTIVATE after the focus when restoring.
TEST_F(WindowFrameProbe, MinimisingTakesTheFocusAndRestoringGivesItBack)
{
    HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    SetForegroundWindow(top);
    SetFocus(top);
    pumpMessages();
    log().keepOnly(
        {WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_QUERYOPEN});
    log().clear();
    ShowWindow(top, SW_MINIMIZE);
    std::printf("--- minimise\n%s", describe(log().seen()).c_str());
    EXPECT_TRUE(matchesSequence(log().seen(),
                                {msgW("top", WM_KILLFOCUS, 0), msg("top", WM_WINDOWPOSCHANGED),
                                 msgWL("top", WM_SIZE, SIZE_MINIMIZED, 0)}));
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_EQ(top, GetActiveWindow());
    log().clear();
    ShowWindow(top, SW_RESTORE);
    std::printf("--- restore\n%s", describe(log().seen()).c_str());
    EXPECT_TRUE(matchesSequence(log().seen(),
                                {msg("top", WM_QUERYOPEN), msg("top", WM_WINDOWPOSCHANGED),
                                 msgW("top", WM_SIZE, SIZE_RESTORED), msgW("top", WM_SETFOCUS, 0),
                                 optionalMsg("top", WM_ACTIVATE)}));
    EXPECT_EQ(top, GetFocus());
    log().keepOnly({});
}

// The frame each style and extended style gives, and the extended style a
// window is created with: the raised edge goes with dialog and sizing frames
// unless a static edge takes its place, and always with overlapped windows.
TEST_F(WindowFrameProbe, FramesAndExtendedStylesOfStyleCombinations)
{
    struct Case
    {
        DWORD style, exStyle;
        RECT adjusted; // of {0, 0, 100, 100}
        LONG createdExStyle;
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, {-4, -23, 104, 104}, WS_EX_WINDOWEDGE},
        {WS_OVERLAPPEDWINDOW,
         WS_EX_CLIENTEDGE,
         {-6, -25, 106, 106},
         WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE},
        {WS_OVERLAPPEDWINDOW,
         WS_EX_STATICEDGE,
         {-3, -22, 103, 103},
         WS_EX_WINDOWEDGE | WS_EX_STATICEDGE},
        {WS_OVERLAPPEDWINDOW,
         WS_EX_TOOLWINDOW,
         {-4, -20, 104, 104},
         WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW},
        {WS_POPUP, WS_EX_WINDOWEDGE, {0, 0, 100, 100}, 0},
        {WS_POPUP, WS_EX_DLGMODALFRAME, {-3, -3, 103, 103}, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
        {WS_POPUP | WS_BORDER, WS_EX_STATICEDGE, {-2, -2, 102, 102}, WS_EX_STATICEDGE},
        {WS_POPUP | WS_THICKFRAME, 0, {-3, -3, 103, 103}, WS_EX_WINDOWEDGE},
        {WS_POPUP | WS_THICKFRAME, WS_EX_STATICEDGE, {-2, -2, 102, 102}, WS_EX_STATICEDGE},
        {WS_POPUP | WS_THICKFRAME,
         WS_EX_DLGMODALFRAME,
         {-4, -4, 104, 104},
         WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
        {WS_POPUP | WS_CAPTION, WS_EX_STATICEDGE, {-2, -21, 102, 102}, WS_EX_STATICEDGE},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_EX_TOOLWINDOW,
         {-3, -19, 103, 103},
         WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE},
    };
    for (const Case& c : cases)
    {
        RECT rect{0, 0, 100, 100};
        AdjustWindowRectEx(&rect, c.style, FALSE, c.exStyle);
        EXPECT_EQ(c.adjusted.left, rect.left) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(c.adjusted.top, rect.top) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(c.adjusted.right, rect.right) << std::hex << c.style << " " << c.exStyle;
        HWND window =
            CreateWindowExW(c.exStyle, L"KelmoLimitsWindow", L"frame", c.style, 10, 10, 300, 200,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_EQ(c.createdExStyle, GetWindowLongW(window, GWL_EXSTYLE))
            << std::hex << c.style << " " << c.exStyle;
        const LONG frameWidth = c.adjusted.right - c.adjusted.left - 100;
        const LONG frameHeight = c.adjusted.bottom - c.adjusted.top - 100;
        EXPECT_EQ(300 - frameWidth, clientSize(window).cx);
        EXPECT_EQ(200 - frameHeight, clientSize(window).cy);
        DestroyWindow(window);
    }
    const int metrics[][2] = {{SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CXMIN, 116},
                              {SM_CYMIN, 27},     {SM_CYCAPTION, 19}, {SM_CXFRAME, 4},
                              {SM_CXDLGFRAME, 3}, {SM_CXEDGE, 2},     {SM_CYSMCAPTION, 16}};
    for (const auto& metric : metrics)
        EXPECT_EQ(metric[1], GetSystemMetrics(metric[0])) << metric[0];
}

TEST_F(WindowFrameProbe, DefaultPositionAndSize)
{
    HWND window = CreateWindowExW(0, L"KelmoLimitsWindow", L"default", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    created.push_back(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(1440, rect.right);
    EXPECT_EQ(810, rect.bottom);
}

// WS_MAXIMIZE at creation: the window hears of its size as given (a pop-up at
// once, as restored), then is maximised before it is shown.
TEST_F(WindowFrameProbe, CreatedMaximised)
{
    log().keepOnly({WM_CREATE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_SHOWWINDOW});
    HWND popup = make(WS_POPUP | WS_MAXIMIZE, 400, 300, "popup");
    std::printf("--- pop-up created maximised\n%s", describe(log().seen()).c_str());
    EXPECT_TRUE(matchesSequence(log().seen(),
                                {msg("popup", WM_CREATE),
                                 msgWL("popup", WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300)),
                                 msgWL("popup", WM_MOVE, 0, MAKELPARAM(100, 100)),
                                 msg("popup", WM_WINDOWPOSCHANGED), msgWL("popup", WM_MOVE, 0, 0),
                                 msgWL("popup", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1080))}));
    EXPECT_TRUE(IsZoomed(popup));
    EXPECT_FALSE(IsWindowVisible(popup));
    log().clear();
    HWND top = make(WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_VISIBLE, 400, 300);
    std::printf("--- overlapped window created maximised and visible\n%s",
                describe(log().seen()).c_str());
    EXPECT_TRUE(matchesSequence(log().seen(),
                                {msg("top", WM_CREATE), msg("top", WM_WINDOWPOSCHANGED),
                                 msgWL("top", WM_MOVE, 0, MAKELPARAM(0, 19)),
                                 msgWL("top", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1061)),
                                 msgW("top", WM_SHOWWINDOW, TRUE), msg("top", WM_WINDOWPOSCHANGED),
                                 msgWL("top", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1061)),
                                 msgWL("top", WM_MOVE, 0, MAKELPARAM(0, 19))}));
    RECT rect{};
    GetWindowRect(top, &rect);
    EXPECT_EQ(-4, rect.left);
    EXPECT_EQ(1084, rect.bottom);
    log().keepOnly({});
}

// The update region's bounding box gathers the invalidated parts; validating
// one part leaves the others.
TEST_F(WindowFrameProbe, UpdateRectangles)
{
    HWND top = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    pumpMessages();
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    const RECT first{10, 10, 20, 20};
    const RECT second{100, 100, 110, 120};
    InvalidateRect(top, &first, TRUE);
    InvalidateRect(top, &second, FALSE);
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(10, update.left);
    EXPECT_EQ(120, update.bottom);
    ValidateRect(top, &first);
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(100, update.left);
    EXPECT_EQ(100, update.top);
    InvalidateRect(top, &first, FALSE);
    PAINTSTRUCT paint{};
    BeginPaint(top, &paint);
    EXPECT_EQ(10, paint.rcPaint.left);
    EXPECT_EQ(110, paint.rcPaint.right);
    EndPaint(top, &paint);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    const RECT outside{500, 500, 600, 600};
    InvalidateRect(top, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE)) << "nothing of it is in the client area";
    InvalidateRect(top, nullptr, FALSE);
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(392, update.right);
    EXPECT_EQ(273, update.bottom);
    ValidateRect(top, nullptr);
}
} // namespace
