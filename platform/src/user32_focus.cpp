// Activation, keyboard focus, the foreground window, mouse capture and window
// flashing. Active and focus windows are kept per thread, as Windows keeps
// them per input queue; the foreground window and the capture are global.
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <atomic>

namespace standin::priv
{
namespace
{
// Atomic: a window made on one thread may activate while another thread
// reads or changes the foreground, outside the window table's lock.
struct ThreadInput
{
    std::atomic<HWND> active{nullptr};
    std::atomic<HWND> focus{nullptr};
};

struct FocusState
{
    // Entries are added on first lookup and not erased here. References handed out by threadInput
    // therefore stay valid, since std::map does not move its nodes when others are inserted.
    std::map<DWORD, ThreadInput> threads;
    std::atomic<HWND> foreground{nullptr};
    // The capture and the thread it belongs to are set together under the table lock.
    // captureThread is what lets SetCapture and GetCapture report a capture to its own thread
    // alone.
    HWND capture = nullptr;
    DWORD captureThread = 0;
    std::map<HWND, FlashRecord> flashes;
};

FocusState& state()
{
    static FocusState instance;
    return instance;
}

ThreadInput& threadInput(DWORD thread)
{
    // The lock covers the lookup and a possible insertion. The returned reference is used after
    // the lock is gone, which is why the fields behind it are atomic.
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return state().threads[thread];
}

HWND topLevelOf(HWND handle)
{
    WindowPtr window = findWindow(handle);
    // Climbs until a window has no parent. If the handle or one of its ancestors cannot be found,
    // the loop ends on an empty pointer and the result is null.
    while (window && window->parent)
        window = findWindow(window->parent);
    return window ? window->handle : nullptr;
}

bool inSubtree(HWND candidate, HWND root)
{
    // A null candidate is rejected first, so "no focus" is not taken as lying inside the root. The
    // root is compared by itself because IsChild is false for a window and itself.
    return candidate && (candidate == root || IsChild(root, candidate));
}

WPARAM activationWParam(WORD state, HWND window)
{
    // WM_ACTIVATE carries the activation state in the low word and a minimised flag in the high
    // word.
    return MAKEWPARAM(state, IsIconic(window) ? 1 : 0);
}

void sendActivateApp(DWORD thread, bool active, DWORD otherThread)
{
    // Each handle is looked up again just before its message, because a handler run for an earlier
    // window may have destroyed this one.
    for (HWND top : topLevelWindows())
        if (WindowPtr window = findWindow(top))
            if (window->thread == thread)
                sendMessage(top, WM_ACTIVATEAPP, active ? TRUE : FALSE, otherThread);
}

void deactivate(HWND old, HWND next)
{
    if (!old || !IsWindow(old))
        return;
    sendMessage(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(next));
    // The WM_NCACTIVATE handler may have destroyed the window, so it is checked again before
    // WM_ACTIVATE.
    if (IsWindow(old))
        sendMessage(old, WM_ACTIVATE, activationWParam(WA_INACTIVE, old),
                    reinterpret_cast<LPARAM>(next));
}

HWND nextWindowToActivate(HWND leaving, DWORD thread)
{
    for (HWND top : topLevelWindows())
    {
        WindowPtr window = findWindow(top);
        // The first match in top-level order wins. The window must belong to the same thread, be
        // visible and enabled, and not be in the middle of destruction.
        if (top != leaving && window && window->thread == thread && !window->destroying &&
            (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED))
            return top;
    }
    return nullptr;
}

void clearFocus(DWORD thread)
{
    ThreadInput& input = threadInput(thread);
    // The field is emptied before WM_KILLFOCUS goes out, so a handler that calls GetFocus already
    // sees no focus.
    const HWND old = input.focus;
    input.focus = nullptr;
    if (old && IsWindow(old))
        sendMessage(old, WM_KILLFOCUS, 0, 0);
}

void leaveActiveWindow(HWND handle, DWORD thread)
{
    // With a successor, activateWindow does the whole hand-over: input.active still names the
    // leaving window, so that one gets the deactivation messages. Without one, the thread ends
    // with neither active window nor focus.
    const HWND next = nextWindowToActivate(handle, thread);
    if (next)
    {
        activateWindow(next, false);
        return;
    }
    ThreadInput& input = threadInput(thread);
    input.active = nullptr;
    deactivate(handle, nullptr);
    // WM_ACTIVATEAPP is sent only if the window was also the foreground window; otherwise the
    // application was not in front and has nothing to leave.
    if (state().foreground == handle)
    {
        state().foreground = nullptr;
        sendActivateApp(thread, false, 0);
    }
    clearFocus(thread);
}
} // namespace

void activateWindow(HWND handle, bool byMouse)
{
    const HWND top = topLevelOf(handle);
    WindowPtr window = findWindow(top);
    if (!window)
        return;
    if (window->thread != GetCurrentThreadId())
    {
        // Another thread's window: it becomes the foreground window. Its
        // thread is not made to run the activation messages here.
        threadInput(window->thread).active = top;
        state().foreground = top;
        return;
    }
    ThreadInput& input = threadInput(window->thread);
    const HWND old = input.active;
    // Read before the foreground is overwritten below, because the WM_ACTIVATEAPP decision needs
    // the previous value.
    const HWND oldForeground = state().foreground;
    // A window that is already active only regains the foreground; no activation messages are
    // repeated.
    if (old == top)
    {
        state().foreground = top;
        return;
    }
    // The old window is told first, while input.active still names it, so GetActiveWindow in its
    // handlers still returns the old window.
    deactivate(old, top);
    input.active = top;
    state().foreground = top;
    setTopLevelOrder(top, true);
    // WM_ACTIVATEAPP is due only when the foreground comes from another thread or from nowhere.
    // Moving between two windows of one thread skips it.
    WindowPtr previousForeground = findWindow(oldForeground);
    if (!previousForeground || previousForeground->thread != window->thread)
        sendActivateApp(window->thread, true, previousForeground ? previousForeground->thread : 0);
    sendMessage(top, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    if (IsWindow(top))
        sendMessage(top, WM_ACTIVATE, activationWParam(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, top),
                    reinterpret_cast<LPARAM>(old));
}

// A window that is hidden or destroyed gives up activation and focus. The
// capture stays: a hidden window keeps it, and a destroyed one holds it until
// its WM_NCDESTROY has run, so that clean-up in WM_DESTROY can still release it.
void windowGoingAway(HWND handle)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return;
    const DWORD thread = window->thread;
    ThreadInput& input = threadInput(thread);
    if (!window->parent && input.active == handle)
        leaveActiveWindow(handle, thread);
    // Tested after leaveActiveWindow, which may already have moved or cleared the focus. A focused
    // descendant counts as well as the window itself.
    if (!inSubtree(input.focus, handle))
        return;
    WindowPtr parent = findWindow(window->parent);
    if (parent && !parent->destroying && (parent->style & WS_VISIBLE))
        SetFocus(window->parent);
    else
        clearFocus(thread);
}

HWND captureWindow()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    // A capture window that no longer exists is dropped here, at the next query.
    if (state().capture && !IsWindow(state().capture))
        state().capture = nullptr;
    return state().capture;
}

HWND focusWindowOfThread(DWORD thread)
{
    return threadInput(thread).focus;
}

HWND foregroundWindow()
{
    if (state().foreground && !IsWindow(state().foreground))
        state().foreground = nullptr;
    return state().foreground;
}

void leaveForeground(DWORD thread)
{
    // Nothing happens when another thread owns the foreground. Otherwise both fields are cleared
    // before the messages, so handlers see the thread as already inactive.
    WindowPtr window = findWindow(state().foreground);
    if (!window || window->thread != thread)
        return;
    ThreadInput& input = threadInput(thread);
    const HWND old = input.active;
    input.active = nullptr;
    state().foreground = nullptr;
    deactivate(old, nullptr);
    sendActivateApp(thread, false, 0);
    clearFocus(thread);
}

} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C HWND WINAPI SetFocus(HWND handle)
{
    const DWORD thread = GetCurrentThreadId();
    if (!handle)
    {
        const HWND old = threadInput(thread).focus;
        clearFocus(thread);
        return old;
    }
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return nullptr;
    if (window->thread != thread)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const HWND top = topLevelOf(handle);
    // The top-level window is activated before the focus moves. Activation runs handlers that may
    // set the focus themselves, so the old focus is read only afterwards.
    if (threadInput(thread).active != top)
        activateWindow(top, false);
    ThreadInput& input = threadInput(thread);
    const HWND old = input.focus;
    if (old == handle || !IsWindow(handle))
        return old;
    // The new focus is stored before WM_KILLFOCUS, whose handler may move the focus again or
    // destroy the window. WM_SETFOCUS is then sent only if this handle still holds the focus.
    input.focus = handle;
    if (old && IsWindow(old))
        sendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    if (threadInput(thread).focus == handle && IsWindow(handle))
        sendMessage(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

KX_EXTERN_C HWND WINAPI GetFocus(void)
{
    HWND focus = threadInput(GetCurrentThreadId()).focus;
    return IsWindow(focus) ? focus : nullptr;
}

KX_EXTERN_C HWND WINAPI GetActiveWindow(void)
{
    HWND active = threadInput(GetCurrentThreadId()).active;
    return IsWindow(active) ? active : nullptr;
}

KX_EXTERN_C HWND WINAPI SetActiveWindow(HWND handle)
{
    const HWND old = GetActiveWindow();
    if (!handle)
    {
        if (old)
            leaveActiveWindow(old, GetCurrentThreadId());
        return old;
    }
    if (!checkedWindow(handle))
        return nullptr;
    activateWindow(handle, false);
    return old;
}

KX_EXTERN_C HWND WINAPI GetForegroundWindow(void)
{
    return foregroundWindow();
}

KX_EXTERN_C BOOL WINAPI SetForegroundWindow(HWND handle)
{
    if (!checkedWindow(handle))
        return FALSE;
    activateWindow(handle, false);
    return TRUE;
}

KX_EXTERN_C HWND WINAPI SetCapture(HWND handle)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return nullptr;
    HWND old = captureWindow();
    // The caller learns of the previous capture only if its own thread held it, yet the previous
    // window is told of the loss in either case.
    const HWND previousForCaller = (state().captureThread == GetCurrentThreadId()) ? old : nullptr;
    // Taking the capture again is announced to the window itself, as Wine does.
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        state().capture = handle;
        state().captureThread = window->thread;
    }
    // Sent after the lock's scope has closed, so the handler does not run under the lock taken
    // here.
    if (old)
        sendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return previousForCaller;
}

KX_EXTERN_C BOOL WINAPI ReleaseCapture(void)
{
    HWND old = captureWindow();
    if (!old)
        return TRUE;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        state().capture = nullptr;
        state().captureThread = 0;
    }
    sendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

KX_EXTERN_C HWND WINAPI GetCapture(void)
{
    HWND capture = captureWindow();
    return (capture && state().captureThread == GetCurrentThreadId()) ? capture : nullptr;
}

KX_EXTERN_C BOOL WINAPI FlashWindowEx(PFLASHWINFO info)
{
    if (!info || info->cbSize != sizeof(FLASHWINFO))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!checkedWindow(info->hwnd))
        return FALSE;
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    standin::FlashRecord& record = state().flashes[info->hwnd];
    // Read before the record is overwritten: a FLASHW_STOP call that follows a FLASHW_ALL call
    // returns TRUE and leaves the record as not flashing.
    const BOOL wasFlashing = record.flashing ? TRUE : FALSE;
    ++record.calls;
    record.flags = info->dwFlags;
    record.count = info->uCount;
    record.timeout = info->dwTimeout;
    record.flashing = info->dwFlags != FLASHW_STOP;
    return wasFlashing;
}

namespace standin
{
FlashRecord lastFlash(HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto found = state().flashes.find(window);
    // A window that was never flashed yields a default record, and find avoids creating an entry
    // for it.
    return found == state().flashes.end() ? FlashRecord{} : found->second;
}
} // namespace standin
