// The pointer over a window's frame and over a window that appears beneath
// it, hovering, and typed text with Alt held; on the stand-in and under Wine
// alike.
#include "TestWindows.hpp"

#include <windowsx.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace kxtest;

namespace
{
#ifdef _WIN32
constexpr bool underWine = true;
#else
constexpr bool underWine = false;
#endif

bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pumpMessages();
        Sleep(5);
    }
    return true;
}

HCURSOR systemCursor(int id)
{
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

class PointerProbe : public ::testing::Test
{
protected:
    void SetUp() override { log().clear(); }
    void TearDown() override
    {
        log().keepOnly({});
        if (window)
            DestroyWindow(window);
        pumpMessages();
    }
    void open(DWORD style)
    {
        nameNextWindow("top");
        window = CreateWindowExA(0, RecordingClass::name(), "pointer", style, 200, 200, 400, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        pumpMessages();
    }
    RecordingClass windowClass;
    HWND window = nullptr;
};
} // namespace

TEST_F(PointerProbe, TheFramesEdgesShowTheResizeCursors)
{
    open(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT frame{};
    GetWindowRect(window, &frame);
    const LONG midX = (frame.left + frame.right) / 2, midY = (frame.top + frame.bottom) / 2;
    const struct
    {
        const char* edge;
        POINT at;
        int cursor;
    } edges[] = {
        {"left", {frame.left + 1, midY}, 32644},
        {"right", {frame.right - 2, midY}, 32644},
        {"bottom", {midX, frame.bottom - 2}, 32645},
        {"bottom right", {frame.right - 2, frame.bottom - 2}, 32642},
        {"bottom left", {frame.left + 1, frame.bottom - 2}, 32643},
        {"caption", {midX, frame.top + 12}, 32512},
    };
    for (const auto& edge : edges)
    {
        SetCursorPos(edge.at.x - 50, edge.at.y);
        SetCursorPos(edge.at.x, edge.at.y);
        const HCURSOR expected = systemCursor(edge.cursor);
        EXPECT_TRUE(waitUntil([&] { return GetCursor() == expected; }))
            << edge.edge << ": " << GetCursor() << " for " << expected;
    }
}

TEST_F(PointerProbe, AWindowThatAppearsUnderThePointerHearsOfIt)
{
    SetCursorPos(300, 300);
    pumpMessages();
    log().keepOnly({WM_MOUSEMOVE, WM_SETCURSOR});
    open(WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(waitUntil([&] { return log().contains("top", WM_MOUSEMOVE); }))
        << describe(log().seen());
    for (const SeenMessage& seen : log().seen())
        if (seen.message == WM_MOUSEMOVE)
        {
            EXPECT_EQ(seen.lParam, MAKELPARAM(100, 100));
            break;
        }
}

TEST_F(PointerProbe, HoveringStillOverAWindowIsReported)
{
    open(WS_POPUP | WS_VISIBLE);
    SetCursorPos(250, 260);
    pumpMessages();
    log().keepOnly({WM_MOUSEHOVER});
    log().clear();
    TRACKMOUSEEVENT track{sizeof track, TME_HOVER, window, 50};
    ASSERT_TRUE(TrackMouseEvent(&track));
    EXPECT_TRUE(waitUntil([&] { return log().contains("top", WM_MOUSEHOVER); }));
    ASSERT_FALSE(log().seen().empty());
    EXPECT_EQ(log().seen()[0].lParam, MAKELPARAM(50, 60));
    // Hovering is reported once per request.
    log().clear();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until)
    {
        pumpMessages();
        Sleep(5);
    }
    EXPECT_FALSE(log().contains("top", WM_MOUSEHOVER));
}

TEST_F(PointerProbe, TypedTextWithAltHeldIsASystemKey)
{
    open(WS_POPUP | WS_VISIBLE);
    SetFocus(window);
    log().keepOnly({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR});
    log().clear();
    INPUT inputs[4] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = VK_MENU;
    inputs[1].type = INPUT_KEYBOARD;
    inputs[1].ki.wScan = 0xE9;
    inputs[1].ki.dwFlags = KEYEVENTF_UNICODE;
    inputs[2] = inputs[1];
    inputs[2].ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs[3] = inputs[0];
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(4, inputs, sizeof(INPUT)), 4u);
    ASSERT_TRUE(waitUntil([&] { return log().contains("top", WM_SYSCHAR); }))
        << describe(log().seen());
    // Wine takes the character from the key message's lParam, context bit and
    // all (platform/DIFFERENCES.md).
    const WPARAM character = underWine ? 0x20E9 : 0xE9;
    EXPECT_TRUE(matchesSequence(log().seen(), {msgW("top", WM_SYSKEYDOWN, VK_MENU),
                                               msgWL("top", WM_SYSKEYDOWN, VK_PACKET, 0x20E90001),
                                               msgW("top", WM_SYSCHAR, character)}));
}

TEST_F(PointerProbe, ACapturedPointerLeftOfTheWindowHasNegativeCoordinates)
{
    open(WS_POPUP | WS_VISIBLE);
    SetCursorPos(250, 250);
    pumpMessages();
    SetCapture(window);
    log().keepOnly({WM_MOUSEMOVE});
    log().clear();
    SetCursorPos(150, 120);
    ASSERT_TRUE(waitUntil([&] { return log().contains("top", WM_MOUSEMOVE); }));
    const LPARAM at = log().seen().back().lParam;
    EXPECT_EQ(GET_X_LPARAM(at), -50);
    EXPECT_EQ(GET_Y_LPARAM(at), -80);
    ReleaseCapture();
}
