#include "OwnWindowSupport.hpp"

#include <chrono>

namespace owntest
{

bool classRegistered()
{
    WNDCLASSW info{};
    return GetClassInfoW(GetModuleHandleW(nullptr), libraryClass, &info) != FALSE;
}

void sendMouse(DWORD flags, LONG dx, LONG dy)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = dx;
    input.mi.dy = dy;
    SendInput(1, &input, sizeof(INPUT));
}

void sendKey(WORD virtualKey, bool release, WORD scanCode, bool extended)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan =
        scanCode ? scanCode : static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (release ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof(INPUT));
}

void clickAt(POINT point)
{
    SetCursorPos(point.x, point.y);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    sendMouse(MOUSEEVENTF_LEFTUP);
}

POINT closeBox(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    const RECT client = clientOnScreen(window);
    // Column by column from the right edge, where the box is: each question
    // is a message, which costs time when the window is another process's.
    for (LONG x = frame.right - 1; x >= frame.left; --x)
        for (LONG y = frame.top; y < client.top; ++y)
        {
            const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
            if (SendMessageW(window, WM_NCHITTEST, 0, at) != HTCLOSE)
                continue;
            // From the top-right corner of the box to its middle.
            LONG right = x, bottom = y;
            while (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, bottom + 1)) == HTCLOSE)
                ++bottom;
            LONG left = x;
            while (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(left - 1, y)) == HTCLOSE)
                --left;
            return POINT{(left + right) / 2, (y + bottom) / 2};
        }
    return POINT{-1, -1};
}

bool pollUntil(kx::Window& window, const std::function<bool(const kx::Event&)>& done,
               std::vector<kx::Event>* seen)
{
    // A generous deadline: under Wine the events come at the X server's pace.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (seen)
                seen->push_back(event);
            if (done(event))
                return true;
        }
        Sleep(10);
    }
    return false;
}

void pollFor(kx::Window& window, DWORD milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    kx::Event event;
    while (std::chrono::steady_clock::now() < end)
    {
        while (window.pollEvent(event))
        {
        }
        Sleep(5);
    }
}

RECT clientOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

} // namespace owntest
