// Window geometry: the non-client frame, rectangles and coordinate mapping,
// hit-testing, SetWindowPos and ShowWindow, system metrics.
#include "SystemFailures.hpp"
#include "WindowSystem.hpp"

#include <algorithm>

namespace standin::priv
{
namespace
{
// Metrics as Windows reports them at 96 DPI with the default theme.
const int captionHeight = 19;
const int smallCaptionHeight = 16;
const int menuHeight = 19;
const int captionButtonSize = 18;

// Internal WM_WINDOWPOSCHANGED flags: the client area kept its place or size.
const UINT noClientSize = 0x0800;
const UINT noClientMove = 0x1000;

// The width of the frame's sides: an outer edge for dialog, sizing and modal
// frames (one pixel for a static edge alone), the sizing border's extra
// pixel, the thin border, and the client edge inside.
int frameThickness(DWORD style, DWORD exStyle)
{
    // The parts add up. WS_CAPTION with WS_THICKFRAME gives 2 + 1 + 1 = 4, WS_CAPTION alone 2 + 1
    // = 3, and WS_BORDER alone 1. WS_EX_CLIENTEDGE adds 2 to each of these.
    int thickness = 0;
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        thickness = 1;
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        thickness = 2;
    if (style & WS_THICKFRAME)
        thickness += 1;
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        thickness += 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        thickness += 2;
    return thickness;
}

bool contains(const RECT& rect, POINT point)
{
    // The right and bottom edges are outside, so adjoining rectangles share no point and an empty
    // rectangle contains none.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// The corners of a sizing border reach a caption button's size beyond the
// border itself, along each edge.
LRESULT frameHitTest(const Window& window, const RECT& outer, POINT point)
{
    if (!(window.style & WS_THICKFRAME))
        return HTBORDER;
    // The corner zone is 4 + 18 = 22 pixels long. In a window from 0 to 200, the point (10, 2)
    // gives HTTOPLEFT and (100, 2) gives HTTOP. In a window narrower than two zones, left and top
    // win because they are tested first.
    const int corner = GetSystemMetrics(SM_CXFRAME) + captionButtonSize;
    const bool left = point.x < outer.left + corner, right = point.x >= outer.right - corner;
    const bool top = point.y < outer.top + corner, bottom = point.y >= outer.bottom - corner;
    const bool onLeft = point.x < outer.left + 4, onRight = point.x >= outer.right - 4;
    const bool onTop = point.y < outer.top + 4, onBottom = point.y >= outer.bottom - 4;
    if (onTop)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (onBottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (onLeft)
        return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    if (onRight)
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    // Reached by frame points more than four pixels in from the outer edge, for instance where a
    // client edge makes the frame thicker.
    return HTBORDER;
}

RECT captionOnScreen(const Window& window)
{
    const RECT outer = windowRectOnScreen(window);
    const int side = frameThickness(window.style, window.exStyle);
    const int height = (window.exStyle & WS_EX_TOOLWINDOW) ? smallCaptionHeight : captionHeight;
    // The height less one leaves out the line under the caption. With outer at (0, 0) and a side
    // of 4, the caption covers rows 4 to 21, and row 22 is the line that defaultHitTest treats
    // apart.
    return RECT{outer.left + side, outer.top + side, outer.right - side,
                outer.top + side + height - 1};
}

bool hasCaption(const Window& window)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
    // border is not a caption.
    return (window.style & WS_CAPTION) == WS_CAPTION;
}

void updateSurface(Window& window)
{
    const int width = window.clientRect.right - window.clientRect.left;
    const int height = window.clientRect.bottom - window.clientRect.top;
    // A move that keeps the client size leaves the surface alone. Callers hold the table lock,
    // because other threads read the surface.
    if (width != window.surface.width || height != window.surface.height)
        window.surface.resize(width, height, 0xFFFFFFFF);
}

// The caller's request as given: WM_WINDOWPOSCHANGING carries it unchanged.
WINDOWPOS requestedPosition(const Window& window, HWND insertAfter, int x, int y, int width,
                            int height, UINT flags)
{
    return WINDOWPOS{window.handle, insertAfter, x, y, width, height, flags};
}

// What SWP_NOSIZE and SWP_NOMOVE keep, once the window has seen the request.
void keepUnchangedValues(const Window& window, WINDOWPOS& pos)
{
    const RECT& rect = window.rect;
    // Negative sizes become zero. This runs after WM_WINDOWPOSCHANGING, so values written by the
    // handler are limited too.
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    // The caller's numbers mean nothing when the flag is set. ShowWindow passes zeros, for
    // example, and a window at (10, 20, 110, 70) then gets back cx = 100 and cy = 50.
    if (pos.flags & SWP_NOSIZE)
    {
        pos.cx = rect.right - rect.left;
        pos.cy = rect.bottom - rect.top;
    }
    if (pos.flags & SWP_NOMOVE)
    {
        pos.x = rect.left;
        pos.y = rect.top;
    }
}

// After WM_WINDOWPOSCHANGING: what does not change is flagged as unchanged.
void dropUnchanged(const Window& window, WINDOWPOS& pos)
{
    const RECT& rect = window.rect;
    // Relies on keepUnchangedValues having filled in real values. A move or resize to the present
    // position or size gets the same flags as one that was not asked for.
    if (pos.cx == rect.right - rect.left && pos.cy == rect.bottom - rect.top)
        pos.flags |= SWP_NOSIZE;
    if (pos.x == rect.left && pos.y == rect.top)
        pos.flags |= SWP_NOMOVE;
    // After this, a remaining show or hide flag means that the visibility really changes.
    if (window.style & WS_VISIBLE)
        pos.flags &= ~SWP_SHOWWINDOW;
    else
        pos.flags &= ~SWP_HIDEWINDOW;
    // Only top-level windows are ordered, so a child's request is dropped. A top-level window
    // already in front needs no reordering for HWND_TOP, nor for HWND_TOPMOST if it has the
    // topmost style.
    if (window.parent)
        pos.flags |= SWP_NOZORDER;
    else if (!(pos.flags & SWP_NOZORDER))
    {
        const std::vector<HWND> order = topLevelWindows();
        const bool top = pos.hwndInsertAfter == HWND_TOP ||
                         (pos.hwndInsertAfter == HWND_TOPMOST && (window.exStyle & WS_EX_TOPMOST));
        if (top && !order.empty() && order.front() == window.handle)
            pos.flags |= SWP_NOZORDER;
    }
}

bool nothingChanges(UINT flags)
{
    const UINT none = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
    // All three "no change" flags must be present, and a show, a hide or a forced frame
    // calculation still counts as a change.
    return (flags & none) == none &&
           !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
}

RECT newClientRect(HWND handle, Window& window, const WINDOWPOS& pos)
{
    const RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // A pure move shifts the old client rectangle by the same distance and sends no WM_NCCALCSIZE.
    // Moving from (10, 10) to (30, 15) adds 20 to its left and right and 5 to its top and bottom.
    if ((pos.flags & SWP_NOSIZE) && !(pos.flags & SWP_FRAMECHANGED))
    {
        const int dx = newRect.left - window.rect.left, dy = newRect.top - window.rect.top;
        RECT client = window.clientRect;
        client.left += dx;
        client.right += dx;
        client.top += dy;
        client.bottom += dy;
        return client;
    }
    NCCALCSIZE_PARAMS params{};
    // The handler gets a copy, so changes it makes through lppos do not reach the position being
    // applied.
    WINDOWPOS copy = pos;
    // On entry the first rectangle is the new window rectangle and the other two are the old
    // window and client rectangles. On return the first one holds the new client rectangle.
    params.rgrc[0] = newRect;
    params.rgrc[1] = window.rect;
    params.rgrc[2] = window.clientRect;
    params.lppos = &copy;
    sendMessage(handle, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    return params.rgrc[0];
}

UINT clientFlags(const RECT& before, const RECT& after)
{
    UINT flags = 0;
    // Place and size are judged apart: a client area moved by 10 pixels gets noClientSize alone,
    // one that only grew to the right gets noClientMove alone. The flags travel on with
    // WM_WINDOWPOSCHANGED.
    if (before.left == after.left && before.top == after.top)
        flags |= noClientMove;
    if (before.right - before.left == after.right - after.left &&
        before.bottom - before.top == after.bottom - after.top)
        flags |= noClientSize;
    return flags;
}

void applyVisibility(HWND handle, Window& window, UINT flags)
{
    if (flags & SWP_SHOWWINDOW)
    {
        // The style bit is set first, so the calls below already find the window marked visible.
        window.style |= WS_VISIBLE;
        invalidateWindow(handle, true, true);
        noticePointerOver(handle);
    }
    if (flags & SWP_HIDEWINDOW)
        window.style &= ~WS_VISIBLE;
}

void applyZOrder(const Window& window, const WINDOWPOS& pos)
{
    if ((pos.flags & SWP_NOZORDER) || window.parent)
        return;
    placeTopLevel(window.handle, pos.hwndInsertAfter);
}

void activateIfAsked(HWND handle, const Window& window, UINT flags)
{
    // Hiding counts as a request not to activate; activation is given up later, in
    // windowGoingAway.
    if (flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))
        return;
    // A true child, with WS_CHILD but not WS_POPUP, is only notified. Other windows are activated
    // unless they are disabled or carry WS_EX_NOACTIVATE.
    if ((window.style & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        sendMessage(handle, WM_CHILDACTIVATE, 0, 0);
    else if (!(window.exStyle & WS_EX_NOACTIVATE) && !(window.style & WS_DISABLED))
        activateWindow(handle, false);
}

// Windows marks the moves that minimise, maximise or restore a window with a
// flag of its own in WINDOWPOS (0x8000), which the SWP_ constants do not name.
constexpr UINT stateChangedFlag = 0x8000;

RECT minimizedRect()
{
    // Minimised windows are parked far off the desktop with icon size. At 160 by 27 the rectangle
    // is (-32000, -32000, -31840, -31973).
    return RECT{-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
                -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
}

// A maximised window fills its parent's client area (the desktop's work area
// for a top-level window) with its sizing border hanging outside.
RECT maximizedRect(HWND handle)
{
    // The window is asked through WM_GETMINMAXINFO, so its handler can change where and how large
    // it is maximised.
    const MINMAXINFO info = askMinMaxInfo(handle);
    return RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                info.ptMaxPosition.y + info.ptMaxSize.y};
}

// What a ShowWindow command comes down to for a given window. planFor fills it in, and showWindow
// may still cancel the state change when WM_QUERYOPEN is refused.
struct ShowPlan
{
    bool show = true;
    bool activate = true;
    DWORD state = 0; // WS_MINIMIZE, WS_MAXIMIZE or 0 (restored)
    bool changeState = false;
    // SW_SHOWNA shows even a visible window again, above its siblings.
    bool showAgain = false;
};

ShowPlan planFor(int command, const Window& window)
{
    ShowPlan plan;
    const DWORD current = window.style & (WS_MINIMIZE | WS_MAXIMIZE);
    // The present state is the default, so commands that say nothing about it, such as SW_SHOWNA,
    // keep a window minimised or maximised.
    plan.state = current;
    switch (command)
    {
    case SW_HIDE:
        plan.show = false;
        plan.activate = false;
        break;
    case SW_SHOWNA:
        plan.activate = false;
        plan.showAgain = true;
        break;
    case SW_SHOWNOACTIVATE:
        plan.activate = false;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        plan.activate = false;
        plan.state = WS_MINIMIZE;
        break;
    case SW_SHOWMINIMIZED:
        plan.state = WS_MINIMIZE;
        break;
    case SW_MAXIMIZE:
        plan.state = WS_MAXIMIZE;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        // A window minimised from maximised opens maximised again.
        plan.state = (current == WS_MINIMIZE && window.restoresMaximized) ? WS_MAXIMIZE : 0;
        break;
    // SW_SHOW ends up here, as do unknown commands: show, activate and keep the state.
    default:
        break;
    }
    // Hiding leaves the state alone, so a maximised window that is hidden is still maximised when
    // shown again.
    plan.changeState = plan.state != current && plan.show;
    return plan;
}

RECT& restoreRect(HWND handle)
{
    // The reference points into the map, so callers can both read and assign. A handle without an
    // entry gets a zero rectangle.
    static std::map<HWND, RECT> saved;
    return saved[handle];
}

// A minimised window has no keyboard focus; opened again while active, it
// takes the focus back.
void dropFocusForMinimise(HWND handle)
{
    // A focused descendant loses the focus too, not just the window itself.
    if (GetFocus() == handle || IsChild(handle, GetFocus()))
        SetFocus(nullptr);
}

void takeFocusAfterOpening(HWND handle, DWORD previousState)
{
    WindowPtr window = findWindow(handle);
    // Continues only if the window was minimised before and is not now; it is looked up again
    // because handlers have run in between.
    if (!window || !(previousState & WS_MINIMIZE) || (window->style & WS_MINIMIZE))
        return;
    // A focus that a handler has already set during opening is left where it is.
    if (GetActiveWindow() == handle && GetFocus() == nullptr)
        SetFocus(handle);
}

void changeShowState(HWND handle, Window& window, const ShowPlan& plan, UINT flags)
{
    // Kept because the style is rewritten before the old state is needed again, for the icon test
    // and for the focus.
    const DWORD previousState = window.style & (WS_MINIMIZE | WS_MAXIMIZE);
    if (plan.state == WS_MINIMIZE)
        dropFocusForMinimise(handle);
    // Saved only from the normal state. Going from maximised to minimised must not replace the
    // normal rectangle with the maximised one, or a later restore would have no normal place to
    // return to.
    if (!(window.style & (WS_MINIMIZE | WS_MAXIMIZE)))
        restoreRect(handle) = window.rect;
    // Remembers where the minimising started. From maximised, the first SW_RESTORE makes the
    // window maximised again, and a second one brings it to the saved normal rectangle.
    if (plan.state == WS_MINIMIZE)
        window.restoresMaximized = (window.style & WS_MAXIMIZE) != 0;
    RECT target = restoreRect(handle);
    if (plan.state == WS_MINIMIZE)
        target = minimizedRect();
    else if (plan.state == WS_MAXIMIZE)
        target = maximizedRect(handle);
    // Set before the move, so handlers that ask IsIconic or IsZoomed during it see the new state.
    window.style = (window.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | plan.state;
    // The window's old pixels are of no use when it turns into an icon or
    // out of one.
    const bool iconChanges = (previousState | plan.state) & WS_MINIMIZE;
    // SWP_FRAMECHANGED makes sure that the client area is calculated anew and that the request is
    // not dropped as changing nothing, even when the rectangle stays the same.
    applyWindowPos(handle, HWND_TOP, target.left, target.top, target.right - target.left,
                   target.bottom - target.top,
                   flags | SWP_FRAMECHANGED | stateChangedFlag |
                       (iconChanges ? SWP_NOCOPYBITS : 0));
    takeFocusAfterOpening(handle, previousState);
}
} // namespace

RECT frameForStyle(DWORD style, DWORD exStyle)
{
    const int side = frameThickness(style, exStyle);
    RECT frame{side, side, side, side};
    // The caption lies below the top border. A sizable window with a normal caption gets 4 + 19 =
    // 23 at the top and 4 on the other sides.
    if ((style & WS_CAPTION) == WS_CAPTION)
        frame.top += (exStyle & WS_EX_TOOLWINDOW) ? smallCaptionHeight : captionHeight;
    return frame;
}

MINMAXINFO askMinMaxInfo(HWND handle)
{
    MINMAXINFO info{};
    WindowPtr window = findWindow(handle);
    if (!window)
        return info;
    // The border is that of the frame without its caption.
    const DWORD style = window->style;
    const DWORD adjusted = (style & WS_CAPTION) == WS_CAPTION ? style & ~WS_BORDER : style;
    const int border = frameThickness(adjusted, window->exStyle);
    SIZE area{desktopWidth(), desktopHeight()};
    // For a child, the area to fill is its parent's client area instead of the desktop.
    if (WindowPtr parent = findWindow(window->parent))
        area = SIZE{parent->clientRect.right - parent->clientRect.left,
                    parent->clientRect.bottom - parent->clientRect.top};
    // The border hangs outside on all sides. On a 1024 by 768 desktop with a border of 4, the size
    // is 1032 by 776 at (-4, -4).
    info.ptMaxSize = {area.cx + 2 * border, area.cy + 2 * border};
    info.ptMaxPosition = {-border, -border};
    // A window without border or dialog frame may shrink until only its own frame is left.
    if (style & (WS_DLGFRAME | WS_BORDER))
        info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    else
        info.ptMinTrackSize = {2 * border, 2 * border};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    sendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Done after the handler has had its say: if its minimum exceeds the maximum, the minimum
    // wins.
    info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
    info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
    return info;
}

bool tracksSize(DWORD style)
{
    // True for windows with a sizing border and for plain overlapped ones, which have neither
    // WS_POPUP nor WS_CHILD.
    return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

POINT clientOriginOnScreen(const Window& window)
{
    // Client rectangles are stored relative to the parent's client area, so the origins are added
    // up to the top-level window. A child's client area at (10, 20) inside one at (104, 123)
    // starts at (114, 143) on screen.
    POINT origin{window.clientRect.left, window.clientRect.top};
    WindowPtr parent = window.parent ? findWindow(window.parent) : nullptr;
    if (parent)
    {
        const POINT base = clientOriginOnScreen(*parent);
        origin.x += base.x;
        origin.y += base.y;
    }
    return origin;
}

RECT clientRectOnScreen(const Window& window)
{
    const POINT origin = clientOriginOnScreen(window);
    return RECT{origin.x, origin.y, origin.x + window.clientRect.right - window.clientRect.left,
                origin.y + window.clientRect.bottom - window.clientRect.top};
}

RECT windowRectOnScreen(const Window& window)
{
    RECT rect = window.rect;
    WindowPtr parent = window.parent ? findWindow(window.parent) : nullptr;
    if (parent)
    {
        // The base is the parent's client origin, not its window corner, because a child's
        // rectangle does not count the parent's frame.
        const POINT base = clientOriginOnScreen(*parent);
        rect.left += base.x;
        rect.right += base.x;
        rect.top += base.y;
        rect.bottom += base.y;
    }
    return rect;
}

bool isVisibleOnScreen(const Window& window)
{
    if (!(window.style & WS_VISIBLE))
        return false;
    WindowPtr parent = window.parent ? findWindow(window.parent) : nullptr;
    // A window is on screen only if its whole chain of parents is visible too.
    return !parent || isVisibleOnScreen(*parent);
}

RECT closeBoxOnScreen(const Window& window)
{
    // Without a caption or system menu the box is empty, and since no point lies in an empty
    // rectangle, the hit test cannot report HTCLOSE.
    if (!hasCaption(window) || !(window.style & WS_SYSMENU))
        return RECT{0, 0, 0, 0};
    const RECT caption = captionOnScreen(window);
    return RECT{caption.right - captionButtonSize, caption.top, caption.right, caption.bottom};
}

LRESULT defaultHitTest(const Window& window, POINT point)
{
    const RECT outer = windowRectOnScreen(window);
    // The tests run from the outside in and then from special to general: client area, close box,
    // system menu, rest of the caption, and the sizing frame last.
    if (!contains(outer, point))
        return HTNOWHERE;
    if (contains(clientRectOnScreen(window), point))
        return HTCLIENT;
    if (hasCaption(window) && contains(captionOnScreen(window), point))
    {
        if (contains(closeBoxOnScreen(window), point))
            return HTCLOSE;
        const RECT caption = captionOnScreen(window);
        // The system menu takes the first 18 pixels of the caption, the same width as the close
        // box at the other end.
        if ((window.style & WS_SYSMENU) && point.x < caption.left + captionButtonSize)
            return HTSYSMENU;
        return HTCAPTION;
    }
    // The line between the caption and the client area belongs to neither.
    const RECT caption = captionOnScreen(window);
    // Row caption.bottom is just outside the caption rectangle, so the test above has not caught
    // it. Without this check it would count as frame.
    if (hasCaption(window) && point.y == caption.bottom && point.x >= caption.left &&
        point.x < caption.right)
        return HTNOWHERE;
    return frameHitTest(window, outer, point);
}

bool applyWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return false;
    WINDOWPOS pos = requestedPosition(*window, insertAfter, x, y, width, height, flags);
    // The handler may edit the position in place; what it leaves in pos is what gets applied.
    if (!(pos.flags & SWP_NOSENDCHANGING))
        sendMessage(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may also have destroyed the window. The pointer still refers to the record, so
    // the handle has to be checked.
    if (!IsWindow(handle))
        return false;
    // The order matters: real values are filled in first, then compared with the present ones, and
    // only then can the flags tell whether anything changes.
    keepUnchangedValues(*window, pos);
    dropUnchanged(*window, pos);
    if (nothingChanges(pos.flags))
    {
        // Activation is still asked for, as Windows does.
        activateIfAsked(handle, *window, pos.flags);
        return true;
    }
    // A copy, because the window's own rectangle is overwritten before clientFlags compares the
    // two.
    const RECT oldClient = window->clientRect;
    // Worked out before the lock is taken, since it may send WM_NCCALCSIZE and run the window's
    // handler.
    const RECT client = newClientRect(handle, *window, pos);
    {
        // Other threads compose the desktop from the rectangles and surface.
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        window->rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
        window->clientRect = client;
        updateSurface(*window);
    }
    pos.flags |= clientFlags(oldClient, client);
    // Only a changed client size invalidates the window here; a plain move keeps its contents.
    if (!(pos.flags & noClientSize))
        invalidateWindow(handle, true, false);
    // Visibility, order and activation are settled before WM_WINDOWPOSCHANGED, so its handler sees
    // the final state. Activation may run handlers that destroy the window, hence the check before
    // sending.
    applyVisibility(handle, *window, pos.flags);
    applyZOrder(*window, pos);
    activateIfAsked(handle, *window, pos.flags);
    if (IsWindow(handle))
        sendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // A hidden window gives up activation and focus afterwards.
    if ((pos.flags & SWP_HIDEWINDOW) && IsWindow(handle))
        windowGoingAway(handle);
    // A window on its way out keeps its mouse tracking to the end.
    if (!window->destroying)
        checkMouseLeave();
    return true;
}

void sendInitialSize(HWND handle)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    // Cleared before the messages go out, so a handler that shows the window again does not cause
    // a second round.
    window->needsSizeMessages = false;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        updateSurface(*window);
    }
    const RECT& client = window->clientRect;
    // The minimised bit is tested first and so decides when both state bits are set.
    const WPARAM kind = (window->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (window->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                        : SIZE_RESTORED;
    sendMessage(handle, WM_SIZE, kind,
                MAKELPARAM(client.right - client.left, client.bottom - client.top));
    // WM_MOVE carries the client area's corner, not the window's, and is skipped if the WM_SIZE
    // handler destroyed the window.
    if (IsWindow(handle))
        sendMessage(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

void maximizeHidden(HWND handle)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    ShowPlan plan;
    plan.show = (window->style & WS_VISIBLE) != 0;
    plan.activate = false;
    plan.state = WS_MAXIMIZE;
    plan.changeState = true;
    // No show flag is passed, so a hidden window stays hidden while it takes on the maximised
    // style and rectangle.
    changeShowState(handle, *window, plan, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool showWindow(HWND handle, int command)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return false;
    // Taken before anything changes: the result tells whether the window was visible earlier, not
    // whether the command worked.
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    ShowPlan plan = planFor(command, *window);
    // A minimised window is asked before it opens; refusing keeps it minimised.
    if (plan.changeState && (window->style & WS_MINIMIZE) && plan.state != WS_MINIMIZE &&
        !sendMessage(handle, WM_QUERYOPEN, 0, 0))
        plan.changeState = false;
    // WM_QUERYOPEN may have run a handler that destroyed the window.
    if (!IsWindow(handle))
        return wasVisible;
    // Nothing to do, for instance for SW_HIDE on a hidden window or SW_SHOW on a visible one,
    // which is therefore not activated either.
    if (plan.show == wasVisible && !plan.changeState && !plan.showAgain)
        return wasVisible;
    UINT flags = plan.show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    // The plain path below passes zeros for position and size, so these flags must be set. They
    // are removed again when a state change supplies a real rectangle.
    flags |= SWP_NOSIZE | SWP_NOMOVE;
    // Hiding a top-level window leaves activation to what follows the hide.
    const bool quietShow = plan.show && !plan.activate;
    if (quietShow)
        flags |= SWP_NOACTIVATE;
    // SW_SHOWNOACTIVATE keeps the window's place in the order, while SW_SHOWNA raises a top-level
    // window without activating it. Children get neither reordering nor activation.
    if ((quietShow && !plan.showAgain) || window->parent)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    // Sent when the visibility changes or SW_SHOWNA shows the window again. Maximising a window
    // that is already visible sends none.
    if (plan.show != wasVisible || plan.showAgain)
        sendMessage(handle, WM_SHOWWINDOW, plan.show ? TRUE : FALSE, 0);
    if (!IsWindow(handle))
        return wasVisible;
    WindowPtr parent = findWindow(window->parent);
    if (parent && !isVisibleOnScreen(*parent))
    {
        // Nothing of it is on screen: only the style changes.
        if (plan.show)
            window->style |= WS_VISIBLE;
        else
            window->style &= ~WS_VISIBLE;
        // The first size and move messages are still due under a hidden parent, because
        // applyWindowPos is not run on this path.
        if (plan.show && window->needsSizeMessages)
            sendInitialSize(handle);
        return wasVisible;
    }
    if (plan.changeState)
        changeShowState(handle, *window, plan, flags & ~(SWP_NOSIZE | SWP_NOMOVE));
    else
        applyWindowPos(handle, HWND_TOP, 0, 0, 0, 0, flags);
    // The first show delivers WM_SIZE and WM_MOVE after the window has its final rectangle and
    // state.
    if (IsWindow(handle) && plan.show && window->needsSizeMessages)
        sendInitialSize(handle);
    return wasVisible;
}

} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    WindowPtr window = checkedWindow(handle);
    if (!window || !rect)
        return FALSE;
    *rect = windowRectOnScreen(*window);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    if (STANDIN_SYSTEM_CALL_FAILS(GetClientRect))
        return FALSE;
    WindowPtr window = checkedWindow(handle);
    if (!window || !rect)
        return FALSE;
    *rect = RECT{0, 0, window->clientRect.right - window->clientRect.left,
                 window->clientRect.bottom - window->clientRect.top};
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    RECT frame = frameForStyle(style, exStyle);
    if (menu)
        frame.top += menuHeight;
    // The frame is added around the wanted client area. For (0, 0, 300, 200) with a sizable
    // captioned style and a menu, the top grows by 4 + 19 + 19 = 42, giving (-4, -42, 304, 204).
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

KX_EXTERN_C BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width,
                                     int height, UINT flags)
{
    return applyWindowPos(handle, insertAfter, x, y, width, height, flags) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    // A null insertAfter equals HWND_TOP, so SWP_NOZORDER is needed to keep a move from raising
    // the window.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return applyWindowPos(handle, nullptr, x, y, width, height, flags) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI ShowWindow(HWND handle, int command)
{
    return showWindow(handle, command) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI IsIconic(HWND handle)
{
    WindowPtr window = checkedWindow(handle);
    return (window && (window->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI IsZoomed(HWND handle)
{
    WindowPtr window = checkedWindow(handle);
    return (window && (window->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

// The normal position is where the window is when neither minimised nor
// maximised, and where restoring puts it otherwise.
KX_EXTERN_C BOOL WINAPI GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement)
{
    WindowPtr window = checkedWindow(handle);
    if (!window || !placement)
        return FALSE;
    const DWORD state = window->style & (WS_MINIMIZE | WS_MAXIMIZE);
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = state == WS_MINIMIZE   ? SW_SHOWMINIMIZED
                         : state == WS_MAXIMIZE ? SW_SHOWMAXIMIZED
                                                : SW_SHOWNORMAL;
    // (-1, -1) stands for a position that is not known. The real corner is given only for the
    // state that the window is in now.
    placement->ptMinPosition =
        state == WS_MINIMIZE ? POINT{window->rect.left, window->rect.top} : POINT{-1, -1};
    placement->ptMaxPosition =
        state == WS_MAXIMIZE ? POINT{window->rect.left, window->rect.top} : POINT{-1, -1};
    // While minimised or maximised, the window's own rectangle is not the normal one, so the one
    // saved by changeShowState is returned.
    placement->rcNormalPosition = state ? restoreRect(handle) : window->rect;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement)
{
    WindowPtr window = checkedWindow(handle);
    if (!window || !placement)
        return FALSE;
    const RECT& normal = placement->rcNormalPosition;
    // Saved in either case. A minimised or maximised window does not move now, but uses the new
    // rectangle when it is next restored; a normal window is moved at once.
    restoreRect(handle) = normal;
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        applyWindowPos(handle, nullptr, normal.left, normal.top, normal.right - normal.left,
                       normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The state is applied after the move, so a switch to minimised or maximised saves the new
    // normal rectangle and not the former one.
    if (IsWindow(handle))
        showWindow(handle, static_cast<int>(placement->showCmd));
    return IsWindow(handle) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI ScreenToClient(HWND handle, LPPOINT point)
{
    WindowPtr window = checkedWindow(handle);
    if (!window || !point)
        return FALSE;
    // The origin already includes all parents, so one subtraction is enough even for a deeply
    // nested child. ClientToScreen adds the same value.
    const POINT origin = clientOriginOnScreen(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point)
{
    WindowPtr window = checkedWindow(handle);
    if (!window || !point)
        return FALSE;
    const POINT origin = clientOriginOnScreen(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

KX_EXTERN_C int WINAPI GetSystemMetrics(int index)
{
    switch (index)
    {
    case SM_SWAPBUTTON:
        return mouseButtonsSwapped() ? 1 : 0;
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN:
        return desktopWidth();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return desktopHeight();
    case SM_CYFULLSCREEN:
        // The full-screen client height leaves room for one caption.
        return desktopHeight() - captionHeight;
    case SM_CYCAPTION:
        return captionHeight;
    case SM_CYSMCAPTION:
        return smallCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        // Agrees with frameThickness for a captioned window without a sizing border: 2 + 1 = 3.
        // The sizing border adds one more and gives the 4 below.
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CYMENU:
        return menuHeight;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return captionButtonSize;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        // One caption plus a border of 4 above and below: 19 + 8 = 27. minimizedRect takes its
        // height from here.
        return captionHeight + 2 * 4;
    case SM_CXMAXIMIZED:
        // The desktop plus a border of 4 on either side, which matches what askMinMaxInfo computes
        // for a top-level window with a 4 pixel frame.
        return desktopWidth() + 2 * 4;
    case SM_CYMAXIMIZED:
        return desktopHeight() + 2 * 4;
    case SM_CXMINTRACK:
    case SM_CXMIN:
        // askMinMaxInfo offers this and the height below as the smallest tracking size for windows
        // with a border or dialog frame.
        return 116;
    case SM_CYMINTRACK:
    case SM_CYMIN:
        return 27;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CXMAXTRACK:
        return desktopWidth() + 12;
    case SM_CYMAXTRACK:
        return desktopHeight() + 12;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    default:
        // An index not listed gives 0, which a caller cannot tell apart from a metric whose value
        // is 0.
        return 0;
    }
}
