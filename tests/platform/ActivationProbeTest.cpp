// What showing, hiding, moving and disabling windows tell them, on the
// stand-in and under Wine alike: the request WM_WINDOWPOSCHANGING carries,
// the flags of a hide, SW_SHOWNA on a visible window, and WM_CANCELMODE.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace kxtest;

namespace
{
std::vector<WINDOWPOS> changing;

LRESULT CALLBACK positionsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING)
        changing.push_back(*reinterpret_cast<const WINDOWPOS*>(lParam));
    return recordingProcedure(window, message, wParam, lParam);
}

class PositionsClass
{
public:
    PositionsClass()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = positionsProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KelmoPositionsWindow";
        RegisterClassW(&windowClass);
    }
    ~PositionsClass() { UnregisterClassW(L"KelmoPositionsWindow", GetModuleHandleW(nullptr)); }
};

// The flags a caller gives or the system adds that the probe compares.
const UINT comparedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                           SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED;

class ActivationProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log().clear();
        changing.clear();
        first = make("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100);
        second = make("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200);
        nameNextWindow("child");
        child = CreateWindowExW(0, L"KelmoPositionsWindow", L"child", WS_CHILD | WS_VISIBLE, 10, 10,
                                50, 50, first, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(first);
        pumpMessages();
        log().clear();
        changing.clear();
    }

    void TearDown() override
    {
        log().keepOnly({});
        DestroyWindow(second);
        DestroyWindow(first);
        pumpMessages();
    }

    static HWND make(const char* name, DWORD style, int x, int y)
    {
        nameNextWindow(name);
        return CreateWindowExW(0, L"KelmoPositionsWindow", L"window", style, x, y, 300, 200,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }

    void check(const char* scenario, const std::vector<ExpectedMessage>& expected)
    {
        std::printf("--- %s\n%s", scenario, describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), expected)) << scenario;
    }

    PositionsClass positionsClass;
    HWND first = nullptr;
    HWND second = nullptr;
    HWND child = nullptr;
};

// WM_WINDOWPOSCHANGING carries the request as given, the values that
// SWP_NOMOVE and SWP_NOSIZE keep included.
TEST_F(ActivationProbe, TheRequestAsGiven)
{
    SetWindowPos(first, nullptr, 120, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(first, nullptr, 0, 0, 420, 310, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(2u, changing.size());
    EXPECT_EQ(120, changing[0].x);
    EXPECT_EQ(0, changing[0].cx);
    EXPECT_EQ(0, changing[1].x);
    EXPECT_EQ(420, changing[1].cx);
    RECT rect{};
    GetWindowRect(first, &rect);
    EXPECT_EQ(120, rect.left);
    EXPECT_EQ(420, rect.right - rect.left);
}

TEST_F(ActivationProbe, FlagsOfShowsAndHides)
{
    struct Case
    {
        const char* what;
        HWND* window;
        int command;
        UINT flags;
    };
    const Case cases[] = {
        {"hiding a top-level window", &second, SW_HIDE, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE},
        {"showing it without activation", &second, SW_SHOWNOACTIVATE,
         SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
        {"hiding a child", &child, SW_HIDE,
         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
        {"showing it", &child, SW_SHOW,
         SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
        {"SW_SHOWNA on a visible window", &first, SW_SHOWNA,
         SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE},
    };
    for (const Case& c : cases)
    {
        changing.clear();
        ShowWindow(*c.window, c.command);
        ASSERT_FALSE(changing.empty()) << c.what;
        EXPECT_EQ(c.flags, changing.front().flags & comparedFlags) << c.what;
    }
}

// SW_SHOWNA shows a visible window again, above the others, without
// activating it.
TEST_F(ActivationProbe, ShowNaOnAVisibleWindow)
{
    SetForegroundWindow(second);
    // Wine raises the window through the X server: wait until it is in front.
    pumpUntil([this] { return WindowFromPoint(POINT{350, 250}) == second; });
    pumpMessages();
    log().keepOnly({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE});
    log().clear();
    ShowWindow(first, SW_SHOWNA);
    check("SW_SHOWNA on a visible window",
          {msgW("first", WM_SHOWWINDOW, TRUE), msg("first", WM_WINDOWPOSCHANGING),
           msg("first", WM_WINDOWPOSCHANGED)});
    EXPECT_EQ(second, GetActiveWindow());
    // Where the two overlap, the first is now in front.
    EXPECT_EQ(first, WindowFromPoint(POINT{350, 250}));
}

// A window being disabled is told to cancel its modes first, which gives up
// its capture, then loses the focus.
TEST_F(ActivationProbe, DisablingCancelsTheModeFirst)
{
    SetFocus(child);
    SetCapture(child);
    log().keepOnly({WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_SETFOCUS, WM_ENABLE});
    log().clear();
    EnableWindow(child, FALSE);
    check("disabling the focused child with the capture",
          {msg("child", WM_CANCELMODE), msgWL("child", WM_CAPTURECHANGED, 0, 0),
           msgW("child", WM_KILLFOCUS, 0), msgW("child", WM_ENABLE, FALSE)});
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(nullptr, GetFocus());
    log().clear();
    EnableWindow(child, TRUE);
    check("enabling it again", {msgW("child", WM_ENABLE, TRUE)});
}

// Scan codes of the number pad name the navigation keys they are without
// NumLock; a right Shift by scan code is Shift unless sides are asked for.
TEST_F(ActivationProbe, ScanCodesToVirtualKeys)
{
    struct Case
    {
        UINT scanCode, virtualKey, sidedKey;
    };
    const Case cases[] = {
        {0x47, VK_HOME, VK_HOME},
        {0x48, VK_UP, VK_UP},
        {0x4C, VK_CLEAR, VK_CLEAR},
        {0x52, VK_INSERT, VK_INSERT},
        {0x53, VK_DELETE, VK_DELETE},
        {0x2A, VK_SHIFT, VK_LSHIFT},
        {0x36, VK_SHIFT, VK_RSHIFT},
        {0x1D, VK_CONTROL, VK_LCONTROL},
        {0x1E, 'A', 'A'},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.virtualKey, MapVirtualKeyW(c.scanCode, MAPVK_VSC_TO_VK)) << c.scanCode;
        EXPECT_EQ(c.sidedKey, MapVirtualKeyW(c.scanCode, MAPVK_VSC_TO_VK_EX)) << c.scanCode;
    }
}

// The z-order of top-level windows: the topmost band stays above the others
// whatever comes to the front; a window handle as hWndInsertAfter places the
// window just below it.
TEST_F(ActivationProbe, TopmostBandAndInsertAfter)
{
    const POINT overlap{350, 250};
    auto front = [&] { return WindowFromPoint(overlap); };
    EXPECT_EQ(first, front()) << "the foreground window";
    SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(static_cast<LONG>(WS_EX_TOPMOST),
              GetWindowLongW(second, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(second, front());
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(first);
    pumpMessages();
    EXPECT_EQ(second, front()) << "a topmost window stays in front";
    SetWindowPos(second, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(0, GetWindowLongW(second, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(second, front()) << "at the top of the other windows";
    SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(first, front());
    SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(second, front()) << "the first now below the second";
    nameNextWindow("topmost");
    HWND topmost =
        CreateWindowExW(WS_EX_TOPMOST, L"KelmoPositionsWindow", L"topmost", WS_POPUP | WS_VISIBLE,
                        340, 240, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(first);
    pumpMessages();
    EXPECT_EQ(topmost, front());
    DestroyWindow(topmost);
}
} // namespace
