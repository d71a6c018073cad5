// The default window procedure: what a window does with the messages its own
// procedure hands on.
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>

namespace standin::priv
{
namespace
{
// Gives the default answer to window messages for DefWindowProcA and DefWindowProcW, which differ
// only in how text is read and written. defaultProcedure finds the window and picks a handler by
// message; many handlers answer by sending a further message, so the program's own procedure can
// step in at each stage. A press on the caption, for one, goes from WM_NCLBUTTONDOWN through
// WM_SYSCOMMAND to runSizeMoveLoop. State between messages is small: closeBoxPressed in the
// window, and menuKeyAlone, kept per thread, which says that Alt or F10 went down and no other key
// message has cleared it since.
thread_local bool menuKeyAlone = false;
// Atomic because windows of several threads may raise it while another thread reads it through
// windowMenuLoops.
std::atomic<int> windowMenuLoopCount{0};

// Under the table lock: other threads (a presenter, a capture) read the text.
void storeText(Window& window, LPARAM text, bool unicode)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    if (!text)
        window.text.clear();
    else if (unicode)
        window.text = reinterpret_cast<LPCWSTR>(text);
    else
        window.text = widen(reinterpret_cast<LPCSTR>(text));
}

// The size includes the null, the result does not: "Hello" with size 4 gives "Hel" and returns 3.
// The count is measured on the wide text and used for the narrowed one as well, which relies on
// narrow giving one byte for each unit.
LRESULT copyText(const Window& window, WPARAM size, LPARAM buffer, bool unicode)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(window.text.size(), size - 1);
    if (unicode)
    {
        std::wmemcpy(reinterpret_cast<wchar_t*>(buffer), window.text.data(), count);
        reinterpret_cast<wchar_t*>(buffer)[count] = 0;
    }
    else
    {
        const std::string text = narrow(window.text);
        std::memcpy(reinterpret_cast<char*>(buffer), text.data(), count);
        reinterpret_cast<char*>(buffer)[count] = 0;
    }
    return static_cast<LRESULT>(count);
}

// Takes the first title from the creation structure. The answer is TRUE even without one, since
// FALSE would stop the window from being created.
LRESULT onNcCreate(Window& window, LPARAM lParam, bool unicode)
{
    if (!lParam)
        return TRUE;
    if (unicode)
    {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // A name that is really a small integer in a pointer's place is no string and must not be
        // read as one.
        if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            window.text = cs->lpszName;
    }
    else
    {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            window.text = widen(cs->lpszName);
    }
    return TRUE;
}

// Turns a window rectangle into its client rectangle in place. A frame larger than the window
// leaves an empty area, never a negative one: from 0 to 10 with 8 taken on each side gives 8 and
// 2, and right is then set back to 8.
void shrinkByFrame(const Window& window, RECT* rect)
{
    if (window.style & WS_MINIMIZE)
    {
        // A minimised window has no client area.
        rect->right = rect->left;
        rect->bottom = rect->top;
        return;
    }
    const RECT frame = frameForStyle(window.style, window.exStyle);
    rect->left += frame.left;
    rect->top += frame.top;
    rect->right -= frame.right;
    rect->bottom -= frame.bottom;
    if (rect->right < rect->left)
        rect->right = rect->left;
    if (rect->bottom < rect->top)
        rect->bottom = rect->top;
}

LRESULT onNcCalcSize(const Window& window, WPARAM wParam, LPARAM lParam)
{
    if (!lParam)
        return 0;
    // With wParam set, the first of three rectangles is the proposed window one and is replaced by
    // the client area; the other two are left as they are. Otherwise lParam points to a single
    // rectangle.
    if (wParam)
        shrinkByFrame(window, &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]);
    else
        shrinkByFrame(window, reinterpret_cast<RECT*>(lParam));
    return 0;
}

// The sizing frame's edges show the cursor of the way they size; the rest
// of the frame shows the arrow.
int cursorForArea(short hit)
{
    switch (hit)
    {
    case HTLEFT:
    case HTRIGHT:
        return 32644; // IDC_SIZEWE
    case HTTOP:
    case HTBOTTOM:
        return 32645; // IDC_SIZENS
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return 32642; // IDC_SIZENWSE
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return 32643; // IDC_SIZENESW
    default:
        return 32512; // IDC_ARROW
    }
}

// The cursor is set, but the answer lets the message go on (0) whatever the
// area, as Wine answers; only a parent that halts the message gives TRUE.
LRESULT onSetCursor(const Window& window, WPARAM wParam, LPARAM lParam)
{
    // The parent is asked before anything is set. As its default answer asks its own parent in
    // turn, the question climbs to the top, and a TRUE on the way stops the windows below from
    // setting a cursor.
    if (window.parent && (window.style & WS_CHILD))
        if (sendMessage(window.parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    // The cast to a signed short matters: HTERROR is negative, and an unsigned word would never
    // equal it.
    const short hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT)
    {
        // A class without a cursor leaves the current one alone, so that the program can set its
        // own.
        if (HCURSOR cursor = window.windowClass->cursor)
            SetCursor(cursor);
        return FALSE;
    }
    if (hit != HTERROR && hit != HTNOWHERE)
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorForArea(hit))));
    return FALSE;
}

LRESULT onMouseActivate(const Window& window, WPARAM wParam, LPARAM lParam)
{
    // Any non-zero answer from the parent wins; 0 leaves the choice to this window. The default at
    // the top is MA_ACTIVATE, which is what a child gets when nobody objects.
    if (window.parent && (window.style & WS_CHILD))
        if (LRESULT result = sendMessage(window.parent, WM_MOUSEACTIVATE, wParam, lParam))
            return result;
    return MA_ACTIVATE;
}

LRESULT onSysCommand(HWND handle, WPARAM wParam, LPARAM lParam)
{
    // The low four bits carry extra data and are masked off to find the command: 0xF012, a move
    // begun on the caption, becomes SC_MOVE, 0xF010. runSizeMoveLoop gets the unmasked value, as
    // it still holds the area.
    switch (wParam & 0xFFF0)
    {
    case SC_CLOSE:
        // Only asks: the window is destroyed when WM_CLOSE comes back to the default procedure, so
        // a program can refuse by handling it.
        return sendMessage(handle, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        ShowWindow(handle, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(handle, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(handle, SW_RESTORE);
        return 0;
    case SC_MOVE:
    case SC_SIZE:
        runSizeMoveLoop(handle, wParam, lParam);
        return 0;
    case SC_KEYMENU:
        // The keyboard opens the window menu: the menu loop starts and, as
        // the stand-in has no menus to track, ends at once as if Escape had
        // been pressed.
        if (GetWindowLongW(handle, GWL_STYLE) & WS_SYSMENU)
        {
            // Counted before the messages go out, so a handler of WM_ENTERMENULOOP already sees
            // this loop in windowMenuLoops.
            ++windowMenuLoopCount;
            sendMessage(handle, WM_ENTERMENULOOP, FALSE, 0);
            sendMessage(handle, WM_EXITMENULOOP, FALSE, 0);
        }
        return 0;
    default:
        // The mouse's window menu (SC_MOUSEMENU) is not modelled.
        (void)lParam;
        return 0;
    }
}

// Climbs the parents to the top. If a window on the way cannot be found, the handle passed in is
// the answer, so callers always have a target to send to.
HWND topLevelOf(HWND handle)
{
    WindowPtr window = findWindow(handle);
    while (window && window->parent)
        window = findWindow(window->parent);
    return window ? window->handle : handle;
}

// Alt pressed and released alone, or F10, opens the window menu from the
// keyboard (SC_KEYMENU with 0); Shift+F10 asks for the context menu first.
LRESULT onSysKey(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool altDown = (HIWORD(lParam) & KF_ALTDOWN) != 0;
    if (message == WM_SYSKEYDOWN)
    {
        // Alt itself arms the flag and any other system key disarms it. Alt down, F down, Alt up
        // therefore opens no menu, while Alt down, Alt up does.
        menuKeyAlone = altDown && wParam == VK_MENU;
        if (!altDown && wParam == VK_F10)
        {
            menuKeyAlone = true;
            if (GetKeyState(VK_SHIFT) & 0x8000)
                sendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), -1);
        }
        // Posted, not sent, so this key message is finished before the closing starts. It goes to
        // the top-level window, even when a child has the focus.
        if (wParam == VK_F4 && altDown)
            PostMessageW(topLevelOf(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (message == WM_SYSKEYUP && (wParam == VK_MENU || wParam == VK_F10) && menuKeyAlone)
        sendMessage(topLevelOf(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
    // Each system key release ends the sequence, whether or not it opened the menu, so a second
    // release needs a new press.
    menuKeyAlone = false;
    return 0;
}

// Alt with a character looks for it in the window menu: SC_KEYMENU with the
// character (not for Tab and Escape, which the system keeps).
LRESULT onSysChar(HWND handle, WPARAM wParam, LPARAM lParam)
{
    if (!(HIWORD(lParam) & KF_ALTDOWN) || wParam == L'\t' || wParam == 0x1B)
        return 0;
    sendMessage(handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
    return 0;
}

// The default source of WM_MOVE and WM_SIZE: a procedure that keeps WM_WINDOWPOSCHANGED to itself
// gets neither from here.
LRESULT onWindowPosChanged(HWND handle, const Window& window, LPARAM lParam)
{
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (!pos)
        return 0;
    // Each bit says that the client area did not move or did not change size, and holds back the
    // matching message.
    const UINT noClientMove = 0x1000, noClientSize = 0x0800;
    if (!(pos->flags & noClientMove))
    {
        const RECT& client = window.clientRect;
        sendMessage(handle, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    }
    if (!(pos->flags & noClientSize))
    {
        // Worked out after WM_MOVE was sent, so a state changed by its handler is the one
        // reported. Minimised is tested first and wins when both styles are set.
        const WPARAM kind = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
        const RECT& client = window.clientRect;
        sendMessage(handle, WM_SIZE, kind,
                    MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
    return 0;
}

LRESULT onWindowPosChanging(HWND handle, const Window& window, LPARAM lParam)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    // A change that leaves the size alone, or a style without size tracking, passes through
    // unaltered.
    if (!pos || (pos->flags & SWP_NOSIZE) || !tracksSize(window.style))
        return 0;
    const MINMAXINFO info = askMinMaxInfo(handle);
    // The maximum is applied before the minimum, so the minimum wins if they conflict: a width of
    // 150 with maximum 100 and minimum 120 ends at 120.
    pos->cx = std::min<int>(pos->cx, info.ptMaxTrackSize.x);
    pos->cy = std::min<int>(pos->cy, info.ptMaxTrackSize.y);
    // A minimised window may be smaller than the minimum tracking size.
    if (!(window.style & WS_MINIMIZE))
    {
        pos->cx = std::max<int>(pos->cx, info.ptMinTrackSize.x);
        pos->cy = std::max<int>(pos->cy, info.ptMinTrackSize.y);
    }
    return 0;
}

// Swaps the icon and returns the one before, which is not destroyed here. Every kind but ICON_BIG
// shares the small slot, and onGetIcon reads by the same rule.
LRESULT onSetIcon(Window& window, WPARAM kind, LPARAM icon)
{
    HICON& slot = (kind == ICON_BIG) ? window.bigIcon : window.smallIcon;
    HICON previous = slot;
    slot = reinterpret_cast<HICON>(icon);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT onGetIcon(const Window& window, WPARAM kind)
{
    return reinterpret_cast<LRESULT>(kind == ICON_BIG ? window.bigIcon : window.smallIcon);
}

// A press on the caption moves the window, one on a sizing border sizes it;
// the system command carries the area (WMSZ_ values for the borders).
bool startsSizeMove(const Window& window, HWND handle, WPARAM hit, LPARAM lParam)
{
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain border would pass a simple test for non-zero.
    if (hit == HTCAPTION && (window.style & WS_CAPTION) == WS_CAPTION)
    {
        sendMessage(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        return true;
    }
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
    {
        // The HT values of the borders and the WMSZ values run in the same order, so a shift
        // converts them: HTBOTTOMRIGHT, 17, gives 17 - 10 + 1 = 8, WMSZ_BOTTOMRIGHT.
        sendMessage(handle, WM_SYSCOMMAND, SC_SIZE + hit - HTLEFT + WMSZ_LEFT, lParam);
        return true;
    }
    return false;
}

// Closing takes a press and a release, both on the close box. A press or release elsewhere in the
// frame clears the flag, and a release without a press before it does nothing.
LRESULT onNcButton(Window& window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wParam != HTCLOSE)
    {
        window.closeBoxPressed = false;
        if (message == WM_NCLBUTTONDOWN)
            startsSizeMove(window, handle, wParam, lParam);
        return 0;
    }
    if (message == WM_NCLBUTTONDOWN)
    {
        window.closeBoxPressed = true;
        return 0;
    }
    if (window.closeBoxPressed)
    {
        // Cleared before the command is sent, because the close may run other messages or destroy
        // the window.
        window.closeBoxPressed = false;
        sendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
    }
    return 0;
}

// A right release asks for the context menu at the cursor; X buttons are the
// browser's Back and Forward. Children hand both on to their parents.
LRESULT onRightButtonUp(HWND handle, LPARAM lParam)
{
    // The message comes in client coordinates, but WM_CONTEXTMENU carries screen ones. The macros
    // keep the sign, which LOWORD and HIWORD would lose for points left of or above the origin.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(handle, &point);
    sendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle),
                MAKELPARAM(point.x, point.y));
    return 0;
}

LRESULT onExtraButtonUp(HWND handle, WPARAM wParam)
{
    const WORD command =
        HIWORD(wParam) == XBUTTON1 ? APPCOMMAND_BROWSER_BACKWARD : APPCOMMAND_BROWSER_FORWARD;
    // The low word passes on the keys held; the high word joins the command with the mark that a
    // mouse sent it.
    sendMessage(handle, WM_APPCOMMAND, reinterpret_cast<WPARAM>(handle),
                MAKELPARAM(LOWORD(wParam), command | FAPPCOMMAND_MOUSE));
    return 0;
}

LRESULT toParent(const Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A parent without WS_CHILD is not asked. Since the parent's default does the same, the
    // message climbs until a procedure handles it or a top-level window answers 0.
    if (window.parent && (window.style & WS_CHILD))
        return sendMessage(window.parent, message, wParam, lParam);
    return 0;
}

LRESULT onPaint(HWND handle)
{
    PAINTSTRUCT paint;
    // Nothing is drawn, but the pair marks the window as painted; without it WM_PAINT would keep
    // coming.
    BeginPaint(handle, &paint);
    EndPaint(handle, &paint);
    return 0;
}

LRESULT onEraseBackground(const Window& window, WPARAM dc)
{
    HBRUSH brush = window.windowClass->background;
    // 0 says that the background was not erased, which leaves the painting to the program.
    if (!brush)
        return 0;
    // The client rectangle is moved to the origin, as the device context counts from there: 10,
    // 30, 110, 80 becomes 0, 0, 100, 50.
    RECT client{0, 0, window.clientRect.right - window.clientRect.left,
                window.clientRect.bottom - window.clientRect.top};
    FillRect(reinterpret_cast<HDC>(dc), &client, brush);
    return 1;
}

LRESULT defaultProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, bool unicode)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return 0;
    switch (message)
    {
    case WM_NCCREATE:
        return onNcCreate(*window, lParam, unicode);
    case WM_NCCALCSIZE:
        return onNcCalcSize(*window, wParam, lParam);
    case WM_NCHITTEST:
        return defaultHitTest(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETTEXT:
        storeText(*window, lParam, unicode);
        return TRUE;
    case WM_GETTEXT:
        return copyText(*window, wParam, lParam, unicode);
    case WM_GETTEXTLENGTH:
        // Counts wide units for the A form too, and leaves out the null, so a caller's buffer
        // needs one more.
        return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SYSCOMMAND:
        return onSysCommand(handle, wParam, lParam);
    case WM_SETCURSOR:
        return onSetCursor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return onMouseActivate(*window, wParam, lParam);
    case WM_ACTIVATE:
        // Focus is taken only when the window becomes active and is not minimised; losing
        // activation changes nothing here.
        if (LOWORD(wParam) != WA_INACTIVE && !(window->style & WS_MINIMIZE))
            SetFocus(handle);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_ERASEBKGND:
        return onEraseBackground(*window, wParam);
    case WM_PAINT:
        return onPaint(handle);
    case WM_WINDOWPOSCHANGING:
        return onWindowPosChanging(handle, *window, lParam);
    case WM_WINDOWPOSCHANGED:
        return onWindowPosChanged(handle, *window, lParam);
    case WM_SETICON:
        return onSetIcon(*window, wParam, lParam);
    case WM_GETICON:
        return onGetIcon(*window, wParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        return onNcButton(*window, handle, message, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return onSysKey(handle, message, wParam, lParam);
    case WM_SYSCHAR:
        return onSysChar(handle, wParam, lParam);
    case WM_KEYDOWN:
        // While F10 is held without Alt, other keys arrive as WM_KEYDOWN. Clearing the flag here
        // keeps the release of F10 from opening the menu after them.
        menuKeyAlone = false;
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A child hands the wheel on to its parent.
        if (window->parent && (window->style & WS_CHILD))
            return sendMessage(window->parent, message, wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_RBUTTONUP:
        return onRightButtonUp(handle, lParam);
    case WM_XBUTTONUP:
        onExtraButtonUp(handle, wParam);
        return TRUE;
    case WM_CONTEXTMENU:
    case WM_APPCOMMAND:
        return toParent(*window, message, wParam, lParam);
    case WM_CANCELMODE:
        // Releases the capture only if this very window holds it, so another window's drag goes
        // on.
        if (GetCapture() == handle)
            ReleaseCapture();
        return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        // Both messages ask for leave, and 0 would refuse the restoring of the window or the end
        // of the session.
        return TRUE;
    default:
        return 0;
    }
}
} // namespace
} // namespace standin::priv

using namespace standin::priv;

int standin::windowMenuLoops()
{
    return windowMenuLoopCount;
}

KX_EXTERN_C LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultProcedure(window, message, wParam, lParam, false);
}

KX_EXTERN_C LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultProcedure(window, message, wParam, lParam, true);
}
