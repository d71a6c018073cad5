// What the message queue tells a program about the messages it takes: their
// time, the time stamps input carries, and WM_QUIT whatever the filter. Runs
// on the stand-in and under Wine alike.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace kxtest;

namespace
{
// Waits, for up to ten seconds, until `done` holds.
bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(1);
    }
    return true;
}

// Takes the first message in the range, waiting for it as input arrives.
bool takeMessage(MSG& msg, UINT first, UINT last)
{
    return waitUntil([&] { return PeekMessageW(&msg, nullptr, first, last, PM_REMOVE) != FALSE; });
}

class QueueProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = CreateWindowExW(0, L"STATIC", L"queue", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);
        SetFocus(window);
        pumpMessages();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        pumpMessages();
    }

    HWND window = nullptr;
};
} // namespace

TEST_F(QueueProbe, MessageTimeIsThatOfTheLastMessageTaken)
{
    ASSERT_TRUE(PostMessageW(window, WM_APP, 0, 0));
    const DWORD posted = GetTickCount();
    ASSERT_TRUE(waitUntil([&] { return GetTickCount() - posted > 100; }));
    MSG msg{};
    ASSERT_TRUE(takeMessage(msg, WM_APP, WM_APP));
    EXPECT_EQ(GetMessageTime(), static_cast<LONG>(msg.time));
    EXPECT_LT(msg.time - posted, 50u);
    // Looking without taking names the message too.
    ASSERT_TRUE(PostMessageW(window, WM_APP + 1, 0, 0));
    const DWORD second = GetTickCount();
    ASSERT_TRUE(waitUntil([&] { return GetTickCount() - second > 100; }));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP + 1, WM_APP + 1, PM_NOREMOVE));
    EXPECT_EQ(GetMessageTime(), static_cast<LONG>(msg.time));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE));
}

TEST_F(QueueProbe, InputKeepsTheTimeStampItWasSentWith)
{
    pumpMessages();
    const DWORD stamp = GetTickCount() - 5000;
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_F7;
        input.ki.time = stamp;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    MSG msg{};
    ASSERT_TRUE(takeMessage(msg, WM_KEYDOWN, WM_KEYDOWN));
    EXPECT_EQ(msg.time, stamp);
    ASSERT_TRUE(takeMessage(msg, WM_KEYUP, WM_KEYUP));
    EXPECT_EQ(msg.time, stamp);
    EXPECT_EQ(GetMessageTime(), static_cast<LONG>(stamp));

    // Without a stamp the system gives its own.
    inputs[0].ki.time = 0;
    inputs[1].ki.time = 0;
    const DWORD before = GetTickCount();
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    ASSERT_TRUE(takeMessage(msg, WM_KEYDOWN, WM_KEYDOWN));
    EXPECT_LT(msg.time - before, 1000u);
    ASSERT_TRUE(takeMessage(msg, WM_KEYUP, WM_KEYUP));
}

TEST_F(QueueProbe, QuitPassesEveryMessageFilter)
{
    pumpMessages();
    PostQuitMessage(7);
    MSG msg{};
    const struct
    {
        const char* filter;
        HWND window;
        UINT first, last;
    } filters[] = {
        {"a range without WM_QUIT", nullptr, WM_KEYFIRST, WM_KEYLAST},
        {"one window", window, 0, 0},
        {"one window and a range", window, WM_MOUSEFIRST, WM_MOUSELAST},
        {"thread messages only", reinterpret_cast<HWND>(-1), WM_APP, WM_APP},
    };
    for (const auto& filter : filters)
    {
        ASSERT_TRUE(PeekMessageW(&msg, filter.window, filter.first, filter.last, PM_NOREMOVE))
            << filter.filter;
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << filter.filter;
        EXPECT_EQ(msg.wParam, 7u) << filter.filter;
    }
    ASSERT_TRUE(PeekMessageW(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message == WM_QUIT);
}

namespace
{
// Waiting on the queue alone: an empty one times out after about the time
// given, a message posted before or during the wait ends it with the index
// one past the handles (0 with none).
TEST_F(QueueProbe, MessageWaitWithoutHandles)
{
    // A thread of no window: nothing (a paint, the X server's focus) comes to
    // its queue unasked.
    std::thread quiet(
        []
        {
            MSG none;
            PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT),
                      MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT));
            const auto waited = std::chrono::steady_clock::now() - start;
            EXPECT_GE(waited, std::chrono::milliseconds(20));
            EXPECT_LT(waited, std::chrono::seconds(5));
        });
    quiet.join();

    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);

    PostMessageW(window, WM_USER + 7, 0, 0);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0),
              MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 7), msg.message);

    const DWORD thread = GetCurrentThreadId();
    std::thread poster(
        [thread]
        {
            Sleep(50);
            PostThreadMessageW(thread, WM_USER + 8, 0, 0);
        });
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0),
              MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_ALLINPUT));
    poster.join();
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 8), msg.message);
}
} // namespace
