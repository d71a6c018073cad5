// Window creation and destruction, window longs, text and ownership queries.
#include "SystemFailures.hpp"
#include "WindowSystem.hpp"

#include <algorithm>

namespace standin::priv
{
namespace
{
struct CreateRequest
{
    DWORD exStyle = 0;
    std::wstring className;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LPVOID param = nullptr;
    bool unicode = false;
    const void* name = nullptr;          // the caller's text, A or W
    const void* classArgument = nullptr; // the caller's class name or atom
    DWORD callersStyle = 0;              // as given, before the system's corrections
};

// A style of 0 is an overlapped window and comes back as 0x04C00000, WS_CLIPSIBLINGS plus
// WS_CAPTION. Child styles pass through unchanged.
DWORD correctedStyle(DWORD style)
{
    // Top-level windows clip their siblings, and overlapped ones have a caption.
    if (!(style & WS_CHILD))
    {
        style |= WS_CLIPSIBLINGS;
        if (!(style & WS_POPUP))
            style |= WS_CAPTION;
    }
    return style;
}

// The raised edge goes with modal, dialog and sizing frames, unless a static
// edge takes its place.
DWORD correctedExStyle(DWORD exStyle, DWORD style)
{
    // WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window counts as framed.
    // WS_EX_DLGMODALFRAME is tested apart from this and gives the raised edge even beside a static
    // edge.
    const bool framed = (style & (WS_DLGFRAME | WS_THICKFRAME)) && !(exStyle & WS_EX_STATICEDGE);
    if ((exStyle & WS_EX_DLGMODALFRAME) || framed)
        exStyle |= WS_EX_WINDOWEDGE;
    else
        exStyle &= ~WS_EX_WINDOWEDGE;
    return exStyle;
}

// Replaces CW_USEDEFAULT by real numbers, so that makeWindow can add position and size without
// overflowing.
void applyDefaultGeometry(CreateRequest& request)
{
    const bool topLevel = !(request.style & WS_CHILD);
    // Without a window manager to cascade them, default windows start at the
    // desktop's corner, as under Wine.
    if (request.x == CW_USEDEFAULT)
    {
        // A default x decides for both coordinates, and a y given with it is dropped.
        request.x = 0;
        request.y = 0;
    }
    if (request.width == CW_USEDEFAULT)
    {
        // A default width likewise overrides the height. On a 1024 by 768 desktop a top-level
        // window gets 768 by 576, while a child gets an empty size.
        request.width = topLevel ? desktopWidth() * 3 / 4 : 0;
        request.height = topLevel ? desktopHeight() * 3 / 4 : 0;
    }
    // Negative sizes become zero, which keeps right >= left and bottom >= top in the rectangle
    // built from them.
    request.width = std::max(request.width, 0);
    request.height = std::max(request.height, 0);
}

// Moves only the right and bottom edges, so the window keeps its position. With a minimum width of
// 120, a window from 100 to 150 ends at 220.
void clampToTrackSize(HWND handle, Window& window)
{
    if (!tracksSize(window.style))
        return;
    // The limits come from asking the window itself, so it must already be linked. std::clamp
    // needs each minimum to be no greater than its maximum.
    const MINMAXINFO info = askMinMaxInfo(handle);
    const LONG width = std::clamp(window.rect.right - window.rect.left, info.ptMinTrackSize.x,
                                  info.ptMaxTrackSize.x);
    const LONG height = std::clamp(window.rect.bottom - window.rect.top, info.ptMinTrackSize.y,
                                   info.ptMaxTrackSize.y);
    window.rect.right = window.rect.left + width;
    window.rect.bottom = window.rect.top + height;
}

WindowPtr makeWindow(const CreateRequest& request, const std::shared_ptr<WindowClass>& windowClass)
{
    auto window = std::make_shared<Window>();
    window->handle = newWindowHandle();
    window->windowClass = windowClass;
    window->parent = (request.style & WS_CHILD) ? request.parent : nullptr;
    window->style = request.style & ~WS_VISIBLE;
    window->exStyle = request.exStyle;
    window->rect = {request.x, request.y, request.x + request.width, request.y + request.height};
    window->clientRect = window->rect;
    window->procedure = windowClass->procedure;
    window->unicode = windowClass->unicode;
    window->id = (request.style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(request.menu) : 0;
    window->instance = request.instance;
    window->extra.assign(static_cast<std::size_t>(std::max(windowClass->windowExtra, 0)), 0);
    window->thread = GetCurrentThreadId();
    window->bigIcon = nullptr;
    window->dpiAwareness = processAwarenessForWindows();
    window->dpi = displayDpi();
    return window;
}

// Must come before the first creation message, because those messages and the IsWindow checks
// between them go by handle.
void linkWindow(const WindowPtr& window)
{
    // Class count, table entry and the parent's child list change under one lock, so another
    // thread that takes it sees all three or none. unlinkWindow undoes the same three.
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    // The count goes up once here and down once in unlinkWindow, so each linked window is counted
    // once.
    ++window->windowClass->windows;
    addWindow(window);
    // A new child goes below its siblings, so the first child created is on top.
    if (window->parent)
        if (WindowPtr parent = findWindow(window->parent))
            parent->children.push_back(window->handle);
}

template <typename CreateStruct, typename Text>
void fillCreateStruct(const CreateRequest& request, const Window& window, CreateStruct* cs)
{
    *cs = CreateStruct{};
    cs->lpCreateParams = request.param;
    cs->hInstance = request.instance;
    cs->hMenu = request.menu;
    cs->hwndParent = request.parent;
    cs->x = window.rect.left;
    cs->y = window.rect.top;
    cs->cx = window.rect.right - window.rect.left;
    cs->cy = window.rect.bottom - window.rect.top;
    // The procedure hears of the style it was asked for; the window keeps the
    // corrected one.
    cs->style = static_cast<LONG>(request.callersStyle);
    cs->dwExStyle = request.exStyle;
    cs->lpszName = static_cast<Text>(request.name);
    cs->lpszClass = static_cast<Text>(request.classArgument);
}

// Fills one of the two structures and returns its address as a message parameter. The caller owns
// both and must keep them alive while messages carry that address.
LPARAM createStruct(const CreateRequest& request, const Window& window, CREATESTRUCTW* wide,
                    CREATESTRUCTA* ansi)
{
    if (request.unicode)
    {
        fillCreateStruct<CREATESTRUCTW, LPCWSTR>(request, window, wide);
        return reinterpret_cast<LPARAM>(wide);
    }
    fillCreateStruct<CREATESTRUCTA, LPCSTR>(request, window, ansi);
    return reinterpret_cast<LPARAM>(ansi);
}

void computeClientRect(HWND handle, Window& window)
{
    // The message overwrites the rectangle it is given, so a copy goes out and the window's outer
    // rectangle stays as it was. With FALSE the parameter is a plain RECT: window edges go in,
    // client edges come back.
    RECT rect = window.rect;
    sendMessage(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    window.clientRect = rect;
}

// Frees a window whose creation failed before anything but WM_NCCREATE ran.
void abandonWindow(HWND handle)
{
    if (IsWindow(handle))
        DestroyWindow(handle);
}

// Returns false when the procedure refuses the window or when it is gone by the end. createWindow
// then destroys whatever is left.
bool runCreationMessages(const CreateRequest& request, const WindowPtr& window)
{
    const HWND handle = window->handle;
    // Clamping comes first, so that the create struct and the client area are both worked out from
    // the final size.
    clampToTrackSize(handle, *window);
    // Only the structure matching request.unicode is filled. It lives on this stack frame and
    // serves both WM_NCCREATE and WM_CREATE.
    CREATESTRUCTW wide;
    CREATESTRUCTA ansi;
    const LPARAM cs = createStruct(request, *window, &wide, &ansi);
    // Zero from WM_NCCREATE means the procedure refuses the window.
    if (!sendMessage(handle, WM_NCCREATE, 0, cs, request.unicode))
        return false;
    // The handler can return success and still have destroyed the window. The WindowPtr keeps the
    // object readable, so only the handle tells that it is gone.
    if (!IsWindow(handle))
        return false;
    // Done after WM_NCCREATE and before WM_CREATE, so the client area is known when the WM_CREATE
    // handler asks for it.
    computeClientRect(handle, *window);
    // WM_CREATE refuses with -1, unlike WM_NCCREATE; zero lets creation go on.
    if (sendMessage(handle, WM_CREATE, 0, cs, request.unicode) == -1)
        return false;
    if (!IsWindow(handle))
        return false;
    // Created maximised, a window first hears of its size as given, then is
    // maximised before it is shown.
    const bool maximized = (window->style & WS_MAXIMIZE) != 0;
    // Cleared for the initial size message; maximizeHidden takes over further down from the saved
    // flag.
    window->style &= ~WS_MAXIMIZE;
    // Children and pop-ups hear their size at once; an overlapped window when
    // first shown.
    if (window->parent || (window->style & WS_POPUP))
        sendInitialSize(handle);
    // The low word names the event and the high word the child's id, so a child with id 5 sends
    // 0x00050001.
    if (window->parent && !(window->exStyle & WS_EX_NOPARENTNOTIFY))
        sendMessage(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, window->id),
                    reinterpret_cast<LPARAM>(handle));
    if (maximized && IsWindow(handle))
        maximizeHidden(handle);
    // Asks the request, since makeWindow took WS_VISIBLE out of the window's style.
    if (IsWindow(handle) && (request.style & WS_VISIBLE))
        showWindow(handle, SW_SHOW);
    // Showing the window sends messages too, so it may have been destroyed at this last step, and
    // creation then counts as failed.
    return IsWindow(handle);
}

HWND createWindow(CreateRequest request)
{
    auto windowClass = findClass(request.className, request.instance);
    if (!windowClass)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    if (request.parent == HWND_MESSAGE)
        request.parent = nullptr;
    if (request.parent && !checkedWindow(request.parent))
        return nullptr;
    if ((request.style & WS_CHILD) && !request.parent)
    {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    request.callersStyle = request.style;
    request.style = correctedStyle(request.style);
    request.exStyle = correctedExStyle(request.exStyle, request.style);
    // An overlapped window is created with the raised edge, static edge or not.
    if (!(request.style & (WS_CHILD | WS_POPUP)))
        request.exStyle |= WS_EX_WINDOWEDGE;
    applyDefaultGeometry(request);
    WindowPtr window = makeWindow(request, windowClass);
    linkWindow(window);
    if (!runCreationMessages(request, window))
    {
        abandonWindow(window->handle);
        return nullptr;
    }
    return window->handle;
}

// The first of two passes: a parent hears WM_DESTROY before its children, while all of them still
// have valid handles.
void sendDestroyMessages(HWND handle)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    sendMessage(handle, WM_DESTROY, 0, 0);
    // Copied after the parent's handler has run, so its changes to the list count, and before the
    // loop, so that handlers changing the list cannot disturb the iteration.
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        sendDestroyMessages(child);
}

// The caller's WindowPtr must outlive the call, since removing the table entry may drop the last
// other reference.
void unlinkWindow(const WindowPtr& window)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    if (window->parent)
        if (WindowPtr parent = findWindow(window->parent))
        {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle),
                           siblings.end());
        }
    --window->windowClass->windows;
    // Lets code that still holds a WindowPtr tell that the window has ended.
    window->destroyed = true;
    removeWindow(window->handle);
}

// The second pass: children finish first, so a parent gets WM_NCDESTROY when the children listed
// for it are gone.
void finishDestroy(HWND handle)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    // Each child's unlinkWindow erases it from this window's list, so looping over the list itself
    // would break the iteration.
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        finishDestroy(child);
    // Sent while the handle is still in the table, since it is looked up there. The cleanup calls
    // below go by handle too, so unlinking comes last.
    sendMessage(handle, WM_NCDESTROY, 0, 0);
    runDestroyHooks(handle);
    releaseWindowDcs(handle);
    forgetMouseTracking(handle);
    unlinkWindow(window);
}

// Marks the whole subtree before any message is sent. A handler that calls DestroyWindow on a
// marked window gets TRUE at once and does not start a second teardown.
void markDestroying(const WindowPtr& window)
{
    window->destroying = true;
    for (HWND child : window->children)
        if (WindowPtr found = findWindow(child))
            markDestroying(found);
}

void hideForDestruction(const WindowPtr& window)
{
    // A window without WS_VISIBLE is not shown, so no hide messages are sent for it.
    if (!(window->style & WS_VISIBLE))
        return;
    if (window->parent)
        showWindow(window->handle, SW_HIDE);
    else
        applyWindowPos(window->handle, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

// Checks that the whole value fits, not just its first byte. With 8 extra bytes, a 4-byte value at
// index 4 fits, but an 8-byte one would end at 12 and is refused.
bool extraIndexValid(const Window& window, int index, std::size_t size)
{
    // The sign test has to come first: -1 cast to size_t plus 8 wraps round to 7 and would pass
    // the size test.
    return index >= 0 && static_cast<std::size_t>(index) + size <= window.extra.size();
}

// The named slots have negative indexes and anything else is an offset into the extra bytes. Zero
// is both a possible value and the failure result, so callers tell them apart by the last error.
LONG_PTR readLong(const Window& window, int index, std::size_t size)
{
    switch (index)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window.procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window.instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window.parent);
    case GWLP_ID:
        return window.id;
    case GWL_STYLE:
        // The cast to LONG extends the sign, so a style with WS_POPUP, 0x80000000, reads as a
        // negative number.
        return static_cast<LONG>(window.style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window.exStyle);
    case GWLP_USERDATA:
        return window.userData;
    default:
        if (!extraIndexValid(window, index, size))
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR value = 0;
        // Copied byte by byte because an index need not be aligned for the value's type.
        std::copy_n(window.extra.data() + index, size, reinterpret_cast<std::uint8_t*>(&value));
        // Four bytes land in the low half of the zeroed value, so 0xFFFFFFFF would read as
        // 4294967295. The cast makes it -1.
        if (size == sizeof(LONG))
            value = static_cast<LONG>(value);
        return value;
    }
}

// What the window's procedure asked for, with what the system keeps: a
// top-level window always clips its siblings, and the raised edge belongs to
// the frame styles.
DWORD keptStyle(const Window& window, int index, DWORD requested)
{
    if (index == GWL_EXSTYLE)
        return correctedExStyle(requested, window.style);
    if (!window.parent)
        requested |= WS_CLIPSIBLINGS;
    return requested;
}

// The procedure gets the proposed style in WM_STYLECHANGING and may edit it. keptStyle then has
// the last word, and WM_STYLECHANGED reports the result.
LONG_PTR changeStyle(HWND handle, int index, LONG_PTR value)
{
    WindowPtr window = findWindow(handle);
    // A reference into the window, so the reads and writes below reach whichever of the two fields
    // the index chose. The WindowPtr keeps it valid across the messages.
    DWORD& field = (index == GWL_STYLE) ? window->style : window->exStyle;
    STYLESTRUCT change{field, static_cast<DWORD>(value)};
    sendMessage(handle, WM_STYLECHANGING, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&change));
    // Read after WM_STYLECHANGING, so a change the handler itself made to this field is what the
    // caller gets as the previous value.
    const DWORD previous = field;
    change.styleNew = keptStyle(*window, index, change.styleNew);
    field = change.styleNew;
    // The raised edge depends on the frame bits. Taking WS_CAPTION from a window with no sizing or
    // modal frame also clears WS_EX_WINDOWEDGE here.
    window->exStyle = correctedExStyle(window->exStyle, window->style);
    sendMessage(handle, WM_STYLECHANGED, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(previous);
}

// Returns the previous value, or zero with the last error set for a bad index. A break out of the
// switch leads to that error; successful cases return directly.
LONG_PTR writeLong(HWND handle, int index, LONG_PTR value, std::size_t size, bool unicode)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return 0;
    // Only the procedure is tied to the window's thread; the other slots can be set from any
    // thread.
    if (window->thread != GetCurrentThreadId() && index == GWLP_WNDPROC)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    LONG_PTR previous = 0;
    switch (index)
    {
    case GWLP_WNDPROC:
        // A 4-byte call cannot carry a 64-bit procedure address, so it ends as an invalid index.
        // Where LONG_PTR has four bytes, the sizes agree and it goes through.
        if (size != sizeof(LONG_PTR))
            break;
        previous = reinterpret_cast<LONG_PTR>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(value);
        // The charset follows the entry point used: SetWindowLongPtrW makes the window a Unicode
        // one and SetWindowLongPtrA an ANSI one.
        window->unicode = unicode;
        noteProcedureCharset(window->procedure, unicode);
        return previous;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return changeStyle(handle, index, value);
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = value;
        return previous;
    case GWLP_ID:
        previous = window->id;
        window->id = value;
        return previous;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    default:
        if (!extraIndexValid(*window, index, size))
            break;
        // Read with the same size as the write and after the index check, so this cannot fail and
        // covers just the bytes about to be replaced.
        previous = readLong(*window, index, size);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(&value), size,
                    window->extra.data() + index);
        return previous;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

// The size tells which family of calls is asking. Style and id slots are open to both families.
LONG_PTR readLongChecked(HWND handle, int index, std::size_t size)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return 0;
    if (size != sizeof(LONG_PTR) && (index == GWLP_WNDPROC || index == GWLP_HINSTANCE ||
                                     index == GWLP_HWNDPARENT || index == GWLP_USERDATA))
    {
        // On 64-bit Windows the pointer-sized slots need the LongPtr calls,
        // except the user data slot, which answers with its low half.
        if (index != GWLP_USERDATA)
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        // User data 0x00000001FFFFFFFF gives a low half of 0xFFFFFFFF, returned as -1.
        return static_cast<LONG>(window->userData);
    }
    return readLong(*window, index, size);
}
} // namespace

} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                        DWORD style, int x, int y, int width, int height,
                                        HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // Asked before the request is built, so a call told to fail creates nothing.
    if (STANDIN_SYSTEM_CALL_FAILS(CreateWindowExA))
        return nullptr;
    // The values are matched to CreateRequest's fields by order alone. Position and size are all
    // ints, so reordering those fields would still compile and mix them up.
    CreateRequest request{exStyle,    classNameOf(className),
                          style,      x,
                          y,          width,
                          height,     parent,
                          menu,       instance,
                          param,      false,
                          windowName, className};
    return createWindow(std::move(request));
}

KX_EXTERN_C HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName,
                                        DWORD style, int x, int y, int width, int height,
                                        HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (STANDIN_SYSTEM_CALL_FAILS(CreateWindowExW))
        return nullptr;
    CreateRequest request{exStyle,    classNameOf(className),
                          style,      x,
                          y,          width,
                          height,     parent,
                          menu,       instance,
                          param,      true,
                          windowName, className};
    return createWindow(std::move(request));
}

// The order matters: mark the subtree, tell the parent while the child still exists, hide, send
// WM_DESTROY, and only then free.
KX_EXTERN_C BOOL WINAPI DestroyWindow(HWND handle)
{
    if (STANDIN_SYSTEM_CALL_FAILS(DestroyWindow))
        return FALSE;
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return FALSE;
    if (window->thread != GetCurrentThreadId())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Reached when a handler destroys a window already being torn down. The outer call finishes
    // the work.
    if (window->destroying)
        return TRUE;
    markDestroying(window);
    if (window->parent && !(window->exStyle & WS_EX_NOPARENTNOTIFY))
        sendMessage(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, window->id),
                    reinterpret_cast<LPARAM>(handle));
    hideForDestruction(window);
    windowGoingAway(handle);
    sendDestroyMessages(handle);
    finishDestroy(handle);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI IsWindow(HWND handle)
{
    return findWindow(handle) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI IsWindowVisible(HWND handle)
{
    WindowPtr window = findWindow(handle);
    return (window && isVisibleOnScreen(*window)) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI IsWindowEnabled(HWND handle)
{
    WindowPtr window = checkedWindow(handle);
    return (window && !(window->style & WS_DISABLED)) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
KX_EXTERN_C BOOL WINAPI EnableWindow(HWND handle, BOOL enable)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return FALSE;
    const BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing to change: enabling an enabled window compares true with true and returns FALSE
    // without sending a message. Enabling a disabled one compares true with false and goes on.
    if (static_cast<bool>(enable) == !wasDisabled)
        return wasDisabled;
    // A window being disabled first gives up whatever mode it is in.
    if (!enable)
        sendMessage(handle, WM_CANCELMODE, 0, 0);
    // The WM_CANCELMODE handler may have destroyed the window.
    if (!IsWindow(handle))
        return wasDisabled;
    if (enable)
        window->style &= ~WS_DISABLED;
    else
        window->style |= WS_DISABLED;
    // The disabled bit is already set here, so handlers run by the focus change see the window as
    // disabled.
    if (!enable && GetFocus() == handle)
        SetFocus(nullptr);
    sendMessage(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Climbs from the window through its parents, so grandchildren count but a window is not its own
// child. A null parent matches nothing, because the climb stops at a top-level window.
KX_EXTERN_C BOOL WINAPI IsChild(HWND parent, HWND handle)
{
    WindowPtr window = findWindow(handle);
    while (window && window->parent)
    {
        if (window->parent == parent)
            return TRUE;
        window = findWindow(window->parent);
    }
    return FALSE;
}

KX_EXTERN_C HWND WINAPI GetParent(HWND handle)
{
    WindowPtr window = checkedWindow(handle);
    return window ? window->parent : nullptr;
}

KX_EXTERN_C DWORD WINAPI GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return 0;
    // The caller's variable is left untouched when the handle is bad.
    if (processId)
        *processId = GetCurrentProcessId();
    return window->thread;
}

KX_EXTERN_C LONG WINAPI GetWindowLongA(HWND handle, int index)
{
    return static_cast<LONG>(readLongChecked(handle, index, sizeof(LONG)));
}

KX_EXTERN_C LONG WINAPI GetWindowLongW(HWND handle, int index)
{
    return static_cast<LONG>(readLongChecked(handle, index, sizeof(LONG)));
}

KX_EXTERN_C LONG_PTR WINAPI GetWindowLongPtrA(HWND handle, int index)
{
    return readLongChecked(handle, index, sizeof(LONG_PTR));
}

KX_EXTERN_C LONG_PTR WINAPI GetWindowLongPtrW(HWND handle, int index)
{
    return readLongChecked(handle, index, sizeof(LONG_PTR));
}

KX_EXTERN_C LONG WINAPI SetWindowLongA(HWND handle, int index, LONG value)
{
    // The LONG widens to LONG_PTR with its sign, so -1 stored as user data reads back as -1 from
    // either family.
    return static_cast<LONG>(writeLong(handle, index, value, sizeof(LONG), false));
}

KX_EXTERN_C LONG WINAPI SetWindowLongW(HWND handle, int index, LONG value)
{
    return static_cast<LONG>(writeLong(handle, index, value, sizeof(LONG), true));
}

KX_EXTERN_C LONG_PTR WINAPI SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    return writeLong(handle, index, value, sizeof(LONG_PTR), false);
}

KX_EXTERN_C LONG_PTR WINAPI SetWindowLongPtrW(HWND handle, int index, LONG_PTR value)
{
    if (STANDIN_SYSTEM_CALL_FAILS(SetWindowLongPtrW))
        return 0;
    return writeLong(handle, index, value, sizeof(LONG_PTR), true);
}

// The text goes through the window's own procedure, which may store it, change it or refuse it;
// its answer becomes the result.
KX_EXTERN_C BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    if (!checkedWindow(handle))
        return FALSE;
    return sendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), false) ? TRUE : FALSE;
}

KX_EXTERN_C BOOL WINAPI SetWindowTextW(HWND handle, LPCWSTR text)
{
    if (!checkedWindow(handle))
        return FALSE;
    return sendMessage(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), true) ? TRUE : FALSE;
}

KX_EXTERN_C int WINAPI GetWindowTextA(HWND handle, LPSTR text, int maxCount)
{
    // A negative count must stop here, since the cast to WPARAM would turn it into a huge buffer
    // size.
    if (!checkedWindow(handle) || !text || maxCount <= 0)
        return 0;
    return static_cast<int>(sendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                        reinterpret_cast<LPARAM>(text), false));
}

KX_EXTERN_C int WINAPI GetWindowTextW(HWND handle, LPWSTR text, int maxCount)
{
    if (!checkedWindow(handle) || !text || maxCount <= 0)
        return 0;
    return static_cast<int>(sendMessage(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                        reinterpret_cast<LPARAM>(text), true));
}

KX_EXTERN_C int WINAPI GetWindowTextLengthW(HWND handle)
{
    if (!checkedWindow(handle))
        return 0;
    return static_cast<int>(sendMessage(handle, WM_GETTEXTLENGTH, 0, 0, true));
}
