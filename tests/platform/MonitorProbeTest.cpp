// The display as a program finds it: its devices, its monitor and what the
// monitor says of itself, the cursor's confinement, and waiting for a
// message. On the stand-in and under Wine alike.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <thread>
#include <vector>

using namespace kxtest;

namespace
{
// EnumDisplayMonitors calls this once per monitor. The LPARAM carries the address of the caller's
// vector, which must therefore outlive the enumeration; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT rectangle, LPARAM data)
{
    auto* found = reinterpret_cast<std::vector<std::pair<HMONITOR, RECT>>*>(data);
    found->emplace_back(monitor, *rectangle);
    return TRUE;
}

// The right and bottom edges are exclusive: a screen 1920 wide gives right = 1920, while its last
// column is 1919.
RECT screen()
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TEST(MonitorProbe, OneDisplayDeviceWithOneMonitor)
{
    DISPLAY_DEVICEW device{};
    // The size has to be set before the call, since the function reads it to learn which layout
    // the caller passed.
    device.cb = sizeof device;
    ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
    std::printf("device %ls, flags 0x%lx, string %ls\n", device.DeviceName,
                static_cast<unsigned long>(device.StateFlags), device.DeviceString);
    EXPECT_EQ(std::wcscmp(device.DeviceName, L"\\\\.\\DISPLAY1"), 0);
    EXPECT_TRUE(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);
    EXPECT_TRUE(device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE);
    DISPLAY_DEVICEW none{};
    none.cb = sizeof none;
    // Index 1 is the second device, so failure here is what shows that the first is the only one.
    EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 1, &none, 0));

    std::vector<std::pair<HMONITOR, RECT>> monitors;
    ASSERT_TRUE(
        EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&monitors)));
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(sameRect(monitors[0].second, screen()));

    MONITORINFOEXW info{};
    // This size asks for the extended structure; without it szDevice would not be filled in.
    info.cbSize = sizeof(MONITORINFOEXW);
    ASSERT_TRUE(GetMonitorInfoW(monitors[0].first, &info));
    EXPECT_TRUE(sameRect(info.rcMonitor, screen()));
    EXPECT_TRUE(info.dwFlags & MONITORINFOF_PRIMARY);
    EXPECT_EQ(std::wcscmp(info.szDevice, L"\\\\.\\DISPLAY1"), 0);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The work area leaves out a taskbar, so it is compared with the system's own value rather
    // than with screen().
    EXPECT_TRUE(sameRect(info.rcWork, work));
    // The smaller structure is filled as far as it goes.
    MONITORINFO plain{};
    plain.cbSize = sizeof plain;
    EXPECT_TRUE(GetMonitorInfoW(monitors[0].first, &plain));
    MONITORINFO wrong{};
    // Four bytes short matches neither structure, so the call has to refuse it.
    wrong.cbSize = sizeof wrong - 4;
    EXPECT_FALSE(GetMonitorInfoW(monitors[0].first, &wrong));
}

TEST(MonitorProbe, WindowsAndPointsFindTheirMonitor)
{
    // The window is never shown; its monitor is found from its rectangle alone.
    HWND window = CreateWindowExW(0, L"STATIC", L"monitor", WS_OVERLAPPEDWINDOW, 100, 100, 200, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), primary);
    EXPECT_EQ(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL), primary);
    // The point lies on no monitor, so the flag alone decides the answer: null here, the closest
    // monitor in the next check.
    EXPECT_EQ(MonitorFromPoint(POINT{-5000, -5000}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint(POINT{-5000, -5000}, MONITOR_DEFAULTTONEAREST), primary);
    // A window off every monitor, as a minimised one is.
    SetWindowPos(window, nullptr, -10000, -10000, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), primary);
    DestroyWindow(window);
}

TEST(MonitorProbe, TheCursorStaysInsideItsClip)
{
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_TRUE(sameRect(clip, screen()));
    const RECT area{100, 200, 300, 400};
    // The cursor starts outside the area, so setting the clip has to move it: (50, 50) is pulled
    // to the nearest corner, (100, 200).
    ASSERT_TRUE(SetCursorPos(50, 50));
    ASSERT_TRUE(ClipCursor(&area));
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_TRUE(sameRect(clip, area));
    POINT position{};
    GetCursorPos(&position);
    std::printf("inside the clip: %ld, %ld\n", (long)position.x, (long)position.y);
    EXPECT_EQ(position.x, 100);
    EXPECT_EQ(position.y, 200);
    SetCursorPos(1000, 1000);
    GetCursorPos(&position);
    // The right and bottom edges are outside the rectangle.
    EXPECT_EQ(position.x, 299);
    EXPECT_EQ(position.y, 399);
    // The clip is shared by the whole desktop, so it is lifted here; null brings back the full
    // screen.
    ASSERT_TRUE(ClipCursor(nullptr));
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_TRUE(sameRect(clip, screen()));
    SetCursorPos(1000, 1000);
    GetCursorPos(&position);
    // This holds only on a screen more than 1000 pixels wide.
    EXPECT_EQ(position.x, 1000);
}

// Other messages (a paint, a sent message) may end a wait first: waiting goes
// on until the posted one is there, and each wait returns.
TEST(MonitorProbe, WaitMessageReturnsOnceAMessageArrives)
{
    MSG msg{};
    // Draining the queue keeps an older message from being taken for the posted one. Peeking also
    // makes sure this thread has a message queue, without which PostThreadMessageW fails.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
    // Read here because inside the lambda it would give the poster's own id.
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before posting, so that whoever has received the message also finds the flag true.
        posted = true;
        PostThreadMessageW(thread, WM_APP, 1, 2);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < deadline)
    {
        ASSERT_TRUE(WaitMessage());
        // The filter takes WM_APP alone; a false result means something else ended the wait, and
        // the loop waits again.
        arrived = PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE) != FALSE;
    }
    poster.join();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(posted);
    EXPECT_EQ(msg.wParam, 1u);
}
