// The modal loop that moves or sizes a window by its frame, as Windows runs it
// for WM_SYSCOMMAND SC_MOVE and SC_SIZE after a press on the caption or on a
// sizing border: WM_GETMINMAXINFO, WM_ENTERSIZEMOVE and the capture; per mouse
// movement WM_MOVING or WM_SIZING and then SetWindowPos (with its
// WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_MOVE and
// WM_SIZE) whenever the frame changes; at the button's release the capture goes
// (WM_CAPTURECHANGED) and WM_EXITSIZEMOVE follows. Escape puts the frame back
// where it started.
//
// The loop runs inside the dispatch of the WM_NCLBUTTONDOWN and takes the
// thread's messages itself, as Windows does: mouse movements and the release
// are eaten, other messages are translated and dispatched. Input queued before
// the press is pumped (a press, movements and the release given by a test
// from the same thread) is taken in order, as the thread's input queue holds
// it; Wine's loop sees only input that arrives while it runs, so tests that
// also run there give the input from another thread. When no input arrives
// for a few seconds while the loop runs, it ends as if the capture had been
// lost, so a single-threaded caller that gave the press alone does not wait
// forever.
#include "WindowSystem.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace standin::priv
{
namespace
{
const auto idleLimit = std::chrono::seconds(3);

struct Drag
{
    HWND window = nullptr;
    LRESULT hit = HTCAPTION;
    POINT start{};
    RECT startRect{}; // in the parent's client coordinates (the screen's for top-level windows)
    RECT rect{};
    POINT minTrack{};
    POINT maxTrack{};
    bool moved = false;
};

bool onLeft(LRESULT hit)
{
    return hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
}
bool onRight(LRESULT hit)
{
    return hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
}
bool onTop(LRESULT hit)
{
    return hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
}
bool onBottom(LRESULT hit)
{
    return hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
}

// Moves one edge by `delta`, keeping the extent within [low, high] by
// stopping the moving edge.
void moveEdge(LONG& moving, LONG fixed, int delta, bool before, LONG low, LONG high)
{
    moving += delta;
    const LONG extent = before ? fixed - moving : moving - fixed;
    const LONG kept = std::clamp(extent, low, std::max(low, high));
    moving = before ? fixed - kept : fixed + kept;
}

RECT draggedRect(const Drag& drag, POINT point)
{
    const int dx = point.x - drag.start.x, dy = point.y - drag.start.y;
    RECT rect = drag.startRect;
    if (drag.hit == HTCAPTION)
    {
        return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
    if (onLeft(drag.hit))
        moveEdge(rect.left, rect.right, dx, true, drag.minTrack.x, drag.maxTrack.x);
    if (onRight(drag.hit))
        moveEdge(rect.right, rect.left, dx, false, drag.minTrack.x, drag.maxTrack.x);
    if (onTop(drag.hit))
        moveEdge(rect.top, rect.bottom, dy, true, drag.minTrack.y, drag.maxTrack.y);
    if (onBottom(drag.hit))
        moveEdge(rect.bottom, rect.top, dy, false, drag.minTrack.y, drag.maxTrack.y);
    return rect;
}

void placeWindow(const Drag& drag, const RECT& rect)
{
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (drag.hit == HTCAPTION)
        flags |= SWP_NOSIZE;
    applyWindowPos(drag.window, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, flags);
}

void follow(Drag& drag, POINT point)
{
    RECT rect = draggedRect(drag, point);
    if (rect.left == drag.rect.left && rect.top == drag.rect.top && rect.right == drag.rect.right &&
        rect.bottom == drag.rect.bottom)
        return;
    drag.moved = true;
    if (drag.hit == HTCAPTION)
        sendMessage(drag.window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    else
        sendMessage(drag.window, WM_SIZING, static_cast<WPARAM>(drag.hit - HTLEFT + WMSZ_LEFT),
                    reinterpret_cast<LPARAM>(&rect));
    drag.rect = rect;
    if (IsWindow(drag.window))
        placeWindow(drag, rect);
}

bool startDrag(HWND handle, WPARAM command, LPARAM lParam, Drag* drag)
{
    WindowPtr window = findWindow(handle);
    const WPARAM area = command & 0x000F;
    // Moving or sizing from the keyboard (no area given) is not modelled.
    if (!window || !area || !(window->style & WS_VISIBLE) || (window->style & WS_MAXIMIZE))
        return false;
    if ((command & 0xFFF0) == SC_SIZE)
    {
        if (area > WMSZ_BOTTOMRIGHT || !(window->style & WS_THICKFRAME))
            return false;
        drag->hit = static_cast<LRESULT>(area) + HTLEFT - WMSZ_LEFT;
    }
    drag->window = handle;
    drag->start = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    drag->startRect = window->rect;
    drag->rect = window->rect;
    const MINMAXINFO info = askMinMaxInfo(handle);
    drag->minTrack = info.ptMinTrackSize;
    drag->maxTrack = info.ptMaxTrackSize;
    return IsWindow(handle);
}

// The next message of the thread, or false when the loop is to end without one.
bool nextMessage(HWND window, MSG* msg)
{
    auto idleSince = std::chrono::steady_clock::now();
    for (;;)
    {
        if (!IsWindow(window) || GetCapture() != window)
            return false;
        if (PeekMessageW(msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg->message != WM_QUIT)
                return true;
            // The quit is left for the application's own loop.
            PostQuitMessage(static_cast<int>(msg->wParam));
            return false;
        }
        if (std::chrono::steady_clock::now() - idleSince > idleLimit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Returns true when the drag was cancelled with Escape.
bool runLoop(Drag& drag)
{
    MSG msg{};
    while (nextMessage(drag.window, &msg))
    {
        if (msg.message == WM_LBUTTONUP)
            return false;
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE))
            return msg.wParam == VK_ESCAPE;
        if (msg.message == WM_MOUSEMOVE)
            follow(drag, msg.pt);
        else if (msg.message != WM_KEYDOWN)
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return false;
}
} // namespace

void runSizeMoveLoop(HWND handle, WPARAM command, LPARAM lParam)
{
    Drag drag;
    if (!startDrag(handle, command, lParam, &drag))
        return;
    sendMessage(handle, WM_ENTERSIZEMOVE, 0, 0);
    if (!IsWindow(handle))
        return;
    SetCapture(handle);
    const bool cancelled = runLoop(drag);
    if (GetCapture() == handle)
        ReleaseCapture();
    if (!IsWindow(handle))
        return;
    sendMessage(handle, WM_EXITSIZEMOVE, 0, 0);
    if (cancelled && drag.moved && IsWindow(handle))
        placeWindow(drag, drag.startRect);
}

} // namespace standin::priv
