// Input as the system delivers it, on the stand-in and under Wine alike: the
// older keybd_event and mouse_event forms, the cursor's limits, and what the
// keyboard's state and TranslateMessage make of keys.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kxtest;

namespace
{
class InputProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log().clear();
        nameNextWindow("top");
        top = CreateWindowExA(0, RecordingClass::name(), "input", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              100, 100, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
        SetForegroundWindow(top);
        SetFocus(top);
        pumpMessages();
        log().clear();
    }

    void TearDown() override
    {
        log().keepOnly({});
        DestroyWindow(top);
        pumpMessages();
    }

    void check(const char* scenario, const std::vector<ExpectedMessage>& expected)
    {
        std::printf("--- %s\n%s", scenario, describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), expected)) << scenario;
    }

    // Pumps until `count` messages have been recorded, for input that
    // arrives through the display.
    void pumpFor(std::size_t count)
    {
        for (int i = 0; i < 200 && log().seen().size() < count; ++i)
        {
            pumpMessages();
            Sleep(10);
        }
    }

    RecordingClass windowClass;
    HWND top = nullptr;
};

TEST_F(InputProbe, KeybdEventTypesLikeSendInput)
{
    log().keepOnly({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    keybd_event('A', 0x1E, 0, 0);
    keybd_event('A', 0x1E, KEYEVENTF_KEYUP, 0);
    pumpFor(3);
    check("keybd_event A", {
                               msgWL("top", WM_KEYDOWN, 'A', 0x001E0001),
                               msgWL("top", WM_CHAR, 'a', 0x001E0001),
                               msgWL("top", WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u)),
                           });
}

TEST_F(InputProbe, MouseEventMovesTheCursor)
{
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 32768, 32768, 0, 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(960, cursor.x);
    EXPECT_EQ(540, cursor.y);
    // Small relative steps are below the acceleration's first threshold.
    mouse_event(MOUSEEVENTF_MOVE, 3, static_cast<DWORD>(-2), 0, 0);
    GetCursorPos(&cursor);
    EXPECT_EQ(963, cursor.x);
    EXPECT_EQ(538, cursor.y);
    log().keepOnly({WM_MOUSEWHEEL});
    SetCursorPos(300, 250);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA), 0);
    pumpFor(1);
    check("mouse_event wheel",
          {msgWL("top", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(300, 250))});
}
} // namespace
