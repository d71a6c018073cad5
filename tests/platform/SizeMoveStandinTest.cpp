// Moving and sizing a window by its frame with injected mouse input: the
// default procedure runs the modal loop inside the dispatch of the press and
// takes the movements and the release queued after it. Minimising and
// restoring through ShowWindow, with the size messages Windows sends.
#include "TestWindows.hpp"

#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

using namespace kxtest;

namespace
{
// A 400 x 300 overlapping window at (100, 100): its frame is 4 pixels on each
// side with a 19-pixel caption.
const RECT startRect{100, 100, 500, 400};

class SizeMove : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standin::resetInput();
        nameNextWindow("top");
        window = CreateWindowExA(0, RecordingClass::name(), "frame",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, startRect.left, startRect.top,
                                 startRect.right - startRect.left, startRect.bottom - startRect.top,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        pumpMessages();
        log().clear();
    }

    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
        pumpMessages();
        log().keepOnly({});
        standin::resetInput();
    }

    RECT windowRect() const
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }

    RecordingClass windowClass;
    HWND window = nullptr;
};

std::string text(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

struct Step
{
    int dx;
    int dy;
};

struct DragCase
{
    const char* name;
    POINT press;             // screen point of the press
    std::vector<Step> moves; // cursor offsets from the press, in order
    bool escape;             // Escape pressed before the release
    UINT command;            // WM_SYSCOMMAND wParam
    std::vector<ExpectedMessage> perMove;
    RECT finalRect;
};

const std::set<UINT> loopMessages{
    WM_NCLBUTTONDOWN, WM_SYSCOMMAND,        WM_GETMINMAXINFO, WM_ENTERSIZEMOVE,    WM_SIZING,
    WM_MOVING,        WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,    WM_WINDOWPOSCHANGED, WM_MOVE,
    WM_SIZE,          WM_CAPTURECHANGED,    WM_EXITSIZEMOVE,  WM_MOUSEMOVE,        WM_LBUTTONUP,
    WM_NCLBUTTONUP};

std::vector<ExpectedMessage> sizingMove(WPARAM edge, bool clientMoves)
{
    std::vector<ExpectedMessage> messages{
        msgW("top", WM_SIZING, edge), msg("top", WM_WINDOWPOSCHANGING),
        msg("top", WM_GETMINMAXINFO), msg("top", WM_NCCALCSIZE), msg("top", WM_WINDOWPOSCHANGED)};
    if (clientMoves)
        messages.push_back(msg("top", WM_MOVE));
    messages.push_back(msgW("top", WM_SIZE, SIZE_RESTORED));
    return messages;
}

const std::vector<ExpectedMessage> movingMove{msgW("top", WM_MOVING, 0),
                                              msg("top", WM_WINDOWPOSCHANGING),
                                              msg("top", WM_WINDOWPOSCHANGED), msg("top", WM_MOVE)};

const DragCase dragCases[] = {
    {"bottom-right corner",
     {499, 399},
     {{20, 10}, {40, 30}},
     false,
     SC_SIZE + WMSZ_BOTTOMRIGHT,
     sizingMove(WMSZ_BOTTOMRIGHT, false),
     {100, 100, 540, 430}},
    {"caption",
     {300, 110},
     {{-50, 5}, {-60, 20}},
     false,
     SC_MOVE + HTCAPTION,
     movingMove,
     {40, 120, 440, 420}},
    {"left edge",
     {101, 250},
     {{-10, 0}, {-30, 40}},
     false,
     SC_SIZE + WMSZ_LEFT,
     sizingMove(WMSZ_LEFT, true),
     {70, 100, 500, 400}},
    {"Escape",
     {300, 399},
     {{0, 25}, {0, 50}},
     true,
     SC_SIZE + WMSZ_BOTTOM,
     sizingMove(WMSZ_BOTTOM, false),
     {100, 100, 500, 400}},
};

TEST_F(SizeMove, AFrameDragRunsTheLoopInTheOrderWindowsGives)
{
    log().keepOnly(loopMessages);
    for (const DragCase& drag : dragCases)
    {
        SCOPED_TRACE(drag.name);
        SetWindowPos(window, nullptr, startRect.left, startRect.top,
                     startRect.right - startRect.left, startRect.bottom - startRect.top,
                     SWP_NOZORDER);
        standin::moveMouse(drag.press.x, drag.press.y);
        pumpMessages();
        log().clear();

        standin::pressMouseButton(standin::MouseButton::Left);
        for (const Step& step : drag.moves)
            standin::moveMouse(drag.press.x + step.dx, drag.press.y + step.dy);
        if (drag.escape)
        {
            standin::pressKey(VK_ESCAPE);
            standin::releaseKey(VK_ESCAPE);
        }
        standin::releaseMouseButton(standin::MouseButton::Left);
        pumpMessages();

        std::vector<ExpectedMessage> expected{
            msgW("top", WM_NCLBUTTONDOWN,
                 drag.command == SC_MOVE + HTCAPTION ? HTCAPTION
                                                     : drag.command - SC_SIZE + HTLEFT - WMSZ_LEFT),
            msgW("top", WM_SYSCOMMAND, drag.command), msg("top", WM_GETMINMAXINFO),
            msg("top", WM_ENTERSIZEMOVE)};
        // The movements were queued one after another before the loop read
        // any: they arrive as one, at the last position.
        expected.insert(expected.end(), drag.perMove.begin(), drag.perMove.end());
        expected.push_back(msgWL("top", WM_CAPTURECHANGED, 0, 0));
        expected.push_back(msg("top", WM_EXITSIZEMOVE));
        if (drag.escape)
            expected.insert(expected.end(), drag.perMove.begin() + 1, drag.perMove.end());
        EXPECT_TRUE(matchesSequence(log().seen(), expected));
        const RECT rect = windowRect();
        EXPECT_EQ(text(drag.finalRect), text(rect));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(SizeMove, TheFrameStopsAtTheMinimumTrackingSize)
{
    standin::moveMouse(499, 250);
    pumpMessages();
    standin::pressMouseButton(standin::MouseButton::Left);
    standin::moveMouse(-200, 250);
    standin::releaseMouseButton(standin::MouseButton::Left);
    pumpMessages();
    const RECT rect = windowRect();
    EXPECT_EQ(rect.left, startRect.left) << "the left edge stays";
    EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXMINTRACK));
}

TEST_F(SizeMove, AFrameWithoutAThickBorderIsNotSized)
{
    SetWindowLongW(window, GWL_STYLE, (WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME) | WS_VISIBLE);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    log().keepOnly(loopMessages);
    standin::moveMouse(499, 250);
    pumpMessages();
    log().clear();
    standin::pressMouseButton(standin::MouseButton::Left);
    standin::moveMouse(530, 250);
    standin::releaseMouseButton(standin::MouseButton::Left);
    pumpMessages();
    EXPECT_FALSE(log().contains("top", WM_ENTERSIZEMOVE)) << describe(log().seen());
    EXPECT_EQ(text(startRect), text(windowRect()));
}

TEST_F(SizeMove, MinimiseAndRestoreSendTheSizeOfEachState)
{
    log().keepOnly({WM_QUERYOPEN, WM_WINDOWPOSCHANGED, WM_SIZE});
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    RECT client{1, 1, 1, 1};
    GetClientRect(window, &client);
    EXPECT_EQ(text(RECT{0, 0, 0, 0}), text(client)) << "no client area while minimised";
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(text(startRect), text(windowRect()));
    EXPECT_TRUE(matchesSequence(
        log().seen(), {msg("top", WM_WINDOWPOSCHANGED), msgWL("top", WM_SIZE, SIZE_MINIMIZED, 0),
                       msg("top", WM_QUERYOPEN), msg("top", WM_WINDOWPOSCHANGED),
                       msgWL("top", WM_SIZE, SIZE_RESTORED, MAKELPARAM(392, 273))}));
}

TEST_F(SizeMove, PlacementKeepsTheNormalPositionWhileMinimised)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(UINT(SW_SHOWNORMAL), placement.showCmd);
    EXPECT_EQ(text(startRect), text(placement.rcNormalPosition));

    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(UINT(SW_SHOWMINIMIZED), placement.showCmd);
    EXPECT_EQ(text(startRect), text(placement.rcNormalPosition));

    // A new normal position given while minimised is where restoring goes.
    const RECT normal{150, 120, 650, 520};
    placement.rcNormalPosition = normal;
    placement.showCmd = SW_SHOWMINNOACTIVE;
    ASSERT_TRUE(SetWindowPlacement(window, &placement));
    EXPECT_TRUE(IsIconic(window));
    log().keepOnly({WM_SIZE});
    log().clear();
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(text(normal), text(windowRect()));
    EXPECT_TRUE(matchesSequence(log().seen(),
                                {msgWL("top", WM_SIZE, SIZE_RESTORED, MAKELPARAM(492, 373))}));
}

// A press given alone to a program on one thread: the loop waits a few
// seconds for more input, then ends as if the capture had been taken away.
TEST_F(SizeMove, APressAloneEndsTheLoopAfterAWhile)
{
    log().keepOnly({WM_ENTERSIZEMOVE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE});
    standin::moveMouse(499, 399);
    pumpMessages();
    log().clear();
    standin::pressMouseButton(standin::MouseButton::Left);
    const auto start = std::chrono::steady_clock::now();
    pumpMessages();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(matchesSequence(log().seen(), {msg("top", WM_ENTERSIZEMOVE),
                                               msgWL("top", WM_CAPTURECHANGED, 0, 0),
                                               msg("top", WM_EXITSIZEMOVE)}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(text(startRect), text(windowRect()));
}

} // namespace
