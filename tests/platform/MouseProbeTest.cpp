// The mouse's capture, leave tracking and movement, on the stand-in and under
// Wine alike: what a window still holds while it is destroyed, what hiding
// keeps, how movements queue up, where the cursor may go, and what the
// default procedure answers to WM_SETCURSOR.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace kxtest;

namespace
{
// What a window saw of the capture and the leave tracking in one message.
struct Holding
{
    std::string window;
    UINT message;
    std::string capture;
    std::string tracked;
};

std::vector<Holding> holdings;
bool releaseInDestroy = false;

std::string nameOrNull(HWND window)
{
    return window ? log().nameOf(window) : "null";
}

HWND trackedNow()
{
    TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    return (query.dwFlags & TME_LEAVE) ? query.hwndTrack : nullptr;
}

LRESULT CALLBACK holdingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY || message == WM_NCDESTROY)
    {
        holdings.push_back(
            {log().nameOf(window), message, nameOrNull(GetCapture()), nameOrNull(trackedNow())});
        if (message == WM_DESTROY && releaseInDestroy && GetCapture() == window)
            ReleaseCapture();
    }
    return recordingProcedure(window, message, wParam, lParam);
}

class HoldingClass
{
public:
    HoldingClass()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = holdingProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        windowClass.lpszClassName = L"KelmoHoldingWindow";
        RegisterClassW(&windowClass);
    }
    ~HoldingClass() { UnregisterClassW(L"KelmoHoldingWindow", GetModuleHandleW(nullptr)); }
};

class MouseProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log().clear();
        holdings.clear();
        releaseInDestroy = false;
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        nameNextWindow("parent");
        parent =
            CreateWindowExW(0, L"KelmoHoldingWindow", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            100, 100, 400, 300, nullptr, nullptr, instance, nullptr);
        nameNextWindow("child");
        child = CreateWindowExW(0, L"KelmoHoldingWindow", L"child", WS_CHILD | WS_VISIBLE, 10, 10,
                                100, 100, parent, nullptr, instance, nullptr);
        SetForegroundWindow(parent);
        pumpMessages();
        log().clear();
    }

    void TearDown() override
    {
        log().keepOnly({});
        ReleaseCapture();
        if (IsWindow(parent))
            DestroyWindow(parent);
        pumpMessages();
    }

    void moveOnto(HWND window, int x, int y)
    {
        POINT point{x, y};
        ClientToScreen(window, &point);
        SetCursorPos(point.x, point.y);
        pumpAwhile();
    }

    static void pumpAwhile(int rounds = 6)
    {
        for (int i = 0; i < rounds; ++i)
        {
            pumpMessages();
            Sleep(20);
        }
    }

    void check(const char* scenario, const std::vector<ExpectedMessage>& expected)
    {
        std::printf("--- %s\n%s", scenario, describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), expected)) << scenario;
    }

    HoldingClass holdingClass;
    HWND parent = nullptr;
    HWND child = nullptr;
};

void expectHoldings(const std::vector<Holding>& expected)
{
    for (const Holding& seen : holdings)
        std::printf("    %s %s capture=%s tracked=%s\n", seen.window.c_str(),
                    messageName(seen.message).c_str(), seen.capture.c_str(), seen.tracked.c_str());
    ASSERT_EQ(expected.size(), holdings.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].window, holdings[i].window) << i;
        EXPECT_EQ(expected[i].message, holdings[i].message) << i;
        EXPECT_EQ(expected[i].capture, holdings[i].capture) << i;
        if (!expected[i].tracked.empty())
        {
            EXPECT_EQ(expected[i].tracked, holdings[i].tracked) << i;
        }
    }
}

// Destroying the parent while its child holds the capture and the leave
// tracking: both stay in place through WM_DESTROY, so that a clean-up there
// has something to release; the capture ends with the child's WM_NCDESTROY.
TEST_F(MouseProbe, CaptureAndTrackingLastThroughDestruction)
{
    moveOnto(child, 50, 50);
    SetCapture(child);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, child, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    log().keepOnly({WM_CAPTURECHANGED, WM_MOUSELEAVE});
    log().clear();
    DestroyWindow(parent);
    expectHoldings({
        {"parent", WM_DESTROY, "child", "child"},
        {"child", WM_DESTROY, "child", "child"},
        {"child", WM_NCDESTROY, "child", "child"},
        // Wine goes on naming the dead child as tracked; the stand-in forgets it.
        {"parent", WM_NCDESTROY, "null", ""},
    });
    check("destroyed holding the capture", {});
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MouseProbe, ReleasingTheCaptureInWmDestroyIsAnnounced)
{
    moveOnto(child, 50, 50);
    SetCapture(child);
    releaseInDestroy = true;
    log().keepOnly({WM_CAPTURECHANGED});
    log().clear();
    DestroyWindow(parent);
    check("released in WM_DESTROY", {msgWL("child", WM_CAPTURECHANGED, 0, 0)});
    EXPECT_EQ("null", holdings.at(2).capture) << "the child's WM_NCDESTROY";
}

// Hiding takes neither the child's nor the parent's capture away, and taking
// the capture again is announced to the window itself.
TEST_F(MouseProbe, HidingKeepsTheCapture)
{
    SetCapture(child);
    log().keepOnly({WM_CAPTURECHANGED});
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(child, GetCapture());
    ShowWindow(child, SW_SHOW);
    ShowWindow(parent, SW_HIDE);
    EXPECT_EQ(child, GetCapture());
    ShowWindow(parent, SW_SHOW);
    SetCapture(child);
    SetCapture(parent);
    SetWindowPos(parent, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(parent, GetCapture());
    ReleaseCapture();
    check("hiding with the capture",
          {
              msgWL("child", WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(child)),
              msgWL("child", WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(parent)),
              msgWL("parent", WM_CAPTURECHANGED, 0, 0),
          });
}

// Leaving a tracked child for its parent: the leave is posted when the move
// is seen (on the stand-in, as documented); Wine finds it with a timer up to
// the hover time later, so the probe waits for it.
TEST_F(MouseProbe, LeavingATrackedChildForItsParent)
{
    moveOnto(child, 50, 50);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, child, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    log().keepOnly({WM_MOUSELEAVE});
    log().clear();
    moveOnto(parent, 300, 200);
    for (int i = 0; i < 100 && log().seen().empty(); ++i)
        pumpAwhile(1);
    check("from the child onto the parent", {msg("child", WM_MOUSELEAVE)});
    EXPECT_EQ(nullptr, trackedNow());
}

// Moves queued before the thread reads its queue arrive as one WM_MOUSEMOVE
// at the last position; a button between them keeps them apart.
TEST_F(MouseProbe, QueuedMovesAreCoalesced)
{
    moveOnto(parent, 100, 100);
    log().clear();
    log().keepOnly({WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP});
    SetCursorPos(210, 210);
    SetCursorPos(220, 220);
    SetCursorPos(230, 230);
    pumpAwhile();
    check("three SetCursorPos", {msgWL("parent", WM_MOUSEMOVE, 0, MAKELPARAM(126, 107))});
    log().clear();
    INPUT inputs[4] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE;
    inputs[0].mi.dx = 5;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE;
    inputs[1].mi.dx = 5;
    inputs[2].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    inputs[3].mi.dwFlags = MOUSEEVENTF_MOVE;
    inputs[3].mi.dy = 3;
    SendInput(4, inputs, sizeof(INPUT));
    pumpAwhile();
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(1, &up, sizeof(INPUT));
    pumpAwhile();
    check("moves around a right press",
          {
              msgWL("parent", WM_MOUSEMOVE, 0, MAKELPARAM(136, 107)),
              msgWL("parent", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(136, 107)),
              msgWL("parent", WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(136, 110)),
              msgWL("parent", WM_RBUTTONUP, 0, MAKELPARAM(136, 110)),
          });
}

// SetCursorPos to where the cursor is still makes a WM_MOUSEMOVE; a relative
// step of nothing does not.
TEST_F(MouseProbe, MovesThatGoNowhere)
{
    moveOnto(parent, 100, 100);
    log().keepOnly({WM_MOUSEMOVE});
    log().clear();
    SetCursorPos(204, 223);
    pumpAwhile();
    EXPECT_EQ(1u, log().seen().size()) << describe(log().seen());
    log().clear();
    INPUT still{};
    still.type = INPUT_MOUSE;
    still.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &still, sizeof(INPUT));
    pumpAwhile();
    EXPECT_TRUE(log().seen().empty()) << describe(log().seen());
}

TEST_F(MouseProbe, TheCursorStaysOnTheDesktop)
{
    struct Case
    {
        POINT asked;
        POINT expected;
    };
    const Case cases[] = {
        {{-50, 5000}, {0, 1079}},
        {{3000, -7}, {1919, 0}},
        {{1920, 1080}, {1919, 1079}},
    };
    for (const Case& c : cases)
    {
        SetCursorPos(c.asked.x, c.asked.y);
        POINT cursor{};
        GetCursorPos(&cursor);
        EXPECT_EQ(c.expected.x, cursor.x) << c.asked.x;
        EXPECT_EQ(c.expected.y, cursor.y) << c.asked.y;
    }
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    input.mi.dx = -3000;
    SendInput(1, &input, sizeof(INPUT));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(0, cursor.x);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = 65535;
    input.mi.dy = 65535;
    SendInput(1, &input, sizeof(INPUT));
    GetCursorPos(&cursor);
    EXPECT_EQ(1919, cursor.x);
    EXPECT_EQ(1079, cursor.y);
}

// Relative movements beyond the first threshold (6) are doubled, axis by axis,
// at the default mouse speed.
TEST_F(MouseProbe, RelativeMovesAreAccelerated)
{
    SetCursorPos(300, 300);
    struct Case
    {
        LONG dx, dy;
        POINT expected;
    };
    const Case cases[] = {
        {10, 5, {320, 305}},
        {7, 0, {334, 305}},
        {11, 6, {356, 311}},
        {-12, -7, {332, 297}},
    };
    for (const Case& c : cases)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        input.mi.dx = c.dx;
        input.mi.dy = c.dy;
        SendInput(1, &input, sizeof(INPUT));
        POINT cursor{};
        GetCursorPos(&cursor);
        EXPECT_EQ(c.expected.x, cursor.x) << c.dx;
        EXPECT_EQ(c.expected.y, cursor.y) << c.dy;
    }
    pumpAwhile();
}

// The documentation gives WM_MOUSEHWHEEL's position in screen coordinates,
// as the stand-in does; Wine 8 gives client coordinates, which the probe
// takes as well.
TEST_F(MouseProbe, HorizontalWheelPosition)
{
    SetCursorPos(300, 250);
    pumpAwhile();
    log().keepOnly({WM_MOUSEHWHEEL});
    log().clear();
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_HWHEEL;
    wheel.mi.mouseData = WHEEL_DELTA;
    SendInput(1, &wheel, sizeof(INPUT));
    for (int i = 0; i < 50 && log().seen().empty(); ++i)
        pumpAwhile(1);
    ASSERT_EQ(1u, log().seen().size()) << describe(log().seen());
    const SeenMessage& seen = log().seen().front();
    EXPECT_EQ("parent", seen.window);
    EXPECT_EQ(static_cast<WPARAM>(MAKEWPARAM(0, WHEEL_DELTA)), seen.wParam);
    const LPARAM onScreen = MAKELPARAM(300, 250);
    const LPARAM inClient = MAKELPARAM(300 - 104, 250 - 123);
    EXPECT_TRUE(seen.lParam == onScreen || seen.lParam == inClient) << seen.lParam;
}

// The default procedure sets the cursor but lets the message go on (0),
// whatever the area.
TEST_F(MouseProbe, DefaultSetCursorAnswersZero)
{
    const WORD areas[] = {HTCLIENT, HTCAPTION, HTLEFT, HTNOWHERE, static_cast<WORD>(HTERROR)};
    for (HWND window : {parent, child})
        for (WORD area : areas)
            EXPECT_EQ(0, DefWindowProcW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                                        MAKELPARAM(area, WM_MOUSEMOVE)))
                << log().nameOf(window) << " " << area;
}

// The default hit test of a sizable frame: a corner reaches the border and a
// caption button's size (4 + 18) along each edge.
TEST_F(MouseProbe, HitTestsAlongTheFrame)
{
    struct Case
    {
        int x, y; // from the window's top-left corner (400 x 300)
        LRESULT hit;
    };
    const Case cases[] = {
        {-1, 0, HTNOWHERE},      {0, 0, HTTOPLEFT},     {21, 0, HTTOPLEFT},
        {22, 0, HTTOP},          {200, 3, HTTOP},       {377, 0, HTTOP},
        {378, 0, HTTOPRIGHT},    {399, 3, HTTOPRIGHT},  {0, 21, HTTOPLEFT},
        {0, 22, HTLEFT},         {3, 150, HTLEFT},      {0, 278, HTBOTTOMLEFT},
        {396, 150, HTRIGHT},     {399, 21, HTTOPRIGHT}, {399, 278, HTBOTTOMRIGHT},
        {21, 299, HTBOTTOMLEFT}, {22, 296, HTBOTTOM},   {378, 299, HTBOTTOMRIGHT},
        {5, 18, HTSYSMENU},      {200, 18, HTCAPTION},  {200, 150, HTCLIENT},
        {400, 150, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, SendMessageW(parent, WM_NCHITTEST, 0, MAKELPARAM(100 + c.x, 100 + c.y)))
            << c.x << "," << c.y;
}

// The default procedure makes WM_CONTEXTMENU of a right release and
// WM_APPCOMMAND (Back, Forward) of an X button's release; a child hands both
// on to its parent.
TEST_F(MouseProbe, RightAndExtraButtonReleasesBecomeCommands)
{
    moveOnto(child, 20, 20);
    log().keepOnly({WM_RBUTTONUP, WM_XBUTTONUP, WM_CONTEXTMENU, WM_APPCOMMAND});
    log().clear();
    INPUT inputs[4] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    inputs[2].mi.dwFlags = MOUSEEVENTF_XDOWN;
    inputs[2].mi.mouseData = XBUTTON1;
    inputs[3].mi.dwFlags = MOUSEEVENTF_XUP;
    inputs[3].mi.mouseData = XBUTTON1;
    SendInput(4, inputs, sizeof(INPUT));
    for (int i = 0; i < 50 && log().seen().size() < 6; ++i)
        pumpAwhile(1);
    const WPARAM self = reinterpret_cast<WPARAM>(child);
    const LPARAM onScreen = MAKELPARAM(100 + 4 + 10 + 20, 100 + 23 + 10 + 20);
    const LPARAM back = MAKELPARAM(0, APPCOMMAND_BROWSER_BACKWARD | FAPPCOMMAND_MOUSE);
    check("right and X1 releases on the child",
          {msg("child", WM_RBUTTONUP), msgWL("child", WM_CONTEXTMENU, self, onScreen),
           msgWL("parent", WM_CONTEXTMENU, self, onScreen), msg("child", WM_XBUTTONUP),
           msgWL("child", WM_APPCOMMAND, self, back), msgWL("parent", WM_APPCOMMAND, self, back)});
}

// System cursors are shared handles; SetCursor hands back the previous one.
// Icons come in colour (32 bits) and monochrome (1 bit). An unknown system
// cursor fails with ERROR_RESOURCE_NAME_NOT_FOUND on the stand-in, as the
// name is what is missing; Wine names the type.
TEST_F(MouseProbe, CursorsAndIcons)
{
    for (int id : {32512, 32513, 32514, 32515, 32516, 32640, 32642, 32643, 32644, 32645, 32646,
                   32648, 32649, 32650, 32651})
    {
        const HCURSOR cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
        EXPECT_NE(nullptr, cursor) << id;
        EXPECT_EQ(cursor, LoadCursorW(nullptr, MAKEINTRESOURCEW(id))) << id;
    }
    SetLastError(0);
    EXPECT_EQ(nullptr, LoadCursorW(nullptr, MAKEINTRESOURCEW(1)));
    const DWORD error = GetLastError();
    EXPECT_TRUE(error == static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND) ||
                error == static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND))
        << error;
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    const HCURSOR beam = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));
    SetCursor(arrow);
    EXPECT_EQ(arrow, SetCursor(beam));
    EXPECT_EQ(beam, SetCursor(nullptr));
    EXPECT_EQ(nullptr, GetCursor());
    EXPECT_EQ(nullptr, SetCursor(arrow));

    std::vector<BYTE> mask(32 * 4, 0);
    std::vector<BYTE> colour(32 * 32 * 4, 0x80);
    for (BYTE bits : {BYTE{32}, BYTE{1}})
    {
        const HICON icon =
            CreateIcon(GetModuleHandleW(nullptr), 32, 32, 1, bits, mask.data(), colour.data());
        EXPECT_NE(nullptr, icon) << int(bits);
        EXPECT_TRUE(DestroyIcon(icon)) << int(bits);
        EXPECT_FALSE(DestroyIcon(icon)) << int(bits);
    }
}
} // namespace
