// Message queues, one per thread, in Windows' order: sent messages run at
// once (another thread's wait until the owner picks them up), then posted
// messages, then WM_QUIT once the posted ones are gone, then input, then
// WM_PAINT. Also dispatching, translation of keys into characters, and the
// conversion of text between A and W procedures.
#include "WindowSystem.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace standin::priv
{
namespace
{
struct SentMessage
{
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool unicode = true;
    bool done = false;
    LRESULT result = 0;
};

struct ThreadQueue
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;
};

std::mutex& queuesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ThreadQueue> queueOf(DWORD thread)
{
    std::lock_guard<std::mutex> guard(queuesMutex());
    static std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    auto& slot = queues[thread];
    if (!slot)
        slot = std::make_shared<ThreadQueue>();
    return slot;
}

thread_local int sendDepth = 0;

bool inRange(UINT message, UINT first, UINT last)
{
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

bool matchesWindow(HWND messageWindow, HWND filter)
{
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return messageWindow == nullptr;
    return messageWindow == filter;
}

// The time of the last message GetMessage or PeekMessage gave the thread.
thread_local DWORD lastMessageTime = 0;

MSG stamped(MSG msg)
{
    msg.time = currentTime();
    msg.pt = cursorPosition();
    return msg;
}

// Messages for windows that are gone are dropped, as Windows drops them.
bool takeFrom(std::deque<MSG>& queue, HWND filter, UINT first, UINT last, bool remove, MSG* out)
{
    for (auto it = queue.begin(); it != queue.end();)
    {
        if (it->hwnd && !IsWindow(it->hwnd))
        {
            it = queue.erase(it);
            continue;
        }
        if (matchesWindow(it->hwnd, filter) && inRange(it->message, first, last))
        {
            *out = *it;
            if (remove)
                queue.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

void runSent(const std::shared_ptr<SentMessage>& sent)
{
    ++sendDepth;
    const LRESULT result =
        sendMessage(sent->window, sent->message, sent->wParam, sent->lParam, sent->unicode);
    --sendDepth;
    auto queue = queueOf(GetCurrentThreadId());
    std::lock_guard<std::mutex> guard(queue->mutex);
    sent->result = result;
    sent->done = true;
}

void processSentMessages(DWORD thread)
{
    auto queue = queueOf(thread);
    for (;;)
    {
        std::shared_ptr<SentMessage> next;
        {
            std::lock_guard<std::mutex> guard(queue->mutex);
            if (queue->sent.empty())
                return;
            next = queue->sent.front();
            queue->sent.pop_front();
        }
        runSent(next);
        // The sender waits on its own queue's condition.
        wakeThread(0);
    }
}

std::condition_variable& doneSignal()
{
    static std::condition_variable signal;
    return signal;
}

LRESULT sendToOtherThread(DWORD thread, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          bool unicode)
{
    auto sent = std::make_shared<SentMessage>();
    *sent = SentMessage{window, message, wParam, lParam, unicode, false, 0};
    auto target = queueOf(thread);
    {
        std::lock_guard<std::mutex> guard(target->mutex);
        target->sent.push_back(sent);
    }
    target->wake.notify_all();
    const DWORD self = GetCurrentThreadId();
    for (;;)
    {
        processSentMessages(self);
        std::unique_lock<std::mutex> lock(target->mutex);
        if (sent->done)
            return sent->result;
        doneSignal().wait_for(lock, std::chrono::milliseconds(5));
        if (sent->done)
            return sent->result;
        if (!IsWindow(window))
            return 0;
    }
}

bool takeQuit(ThreadQueue& queue, UINT first, UINT last, bool remove, MSG* msg)
{
    // WM_QUIT passes every filter, of windows and of message ranges alike.
    (void)first;
    (void)last;
    if (!queue.quit)
        return false;
    *msg = stamped(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {}});
    if (remove)
        queue.quit = false;
    return true;
}

bool peekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT flags)
{
    const DWORD thread = GetCurrentThreadId();
    checkCloseAfter(thread);
    deliverDpiChanges(thread);
    processSentMessages(thread);
    const bool remove = (flags & PM_REMOVE) != 0;
    auto queue = queueOf(thread);
    {
        std::lock_guard<std::mutex> guard(queue->mutex);
        if (takeFrom(queue->posted, filter, first, last, remove, msg))
            return true;
        if (queue->posted.empty() && takeQuit(*queue, first, last, remove, msg))
            return true;
    }
    checkMouseHover(thread);
    if (takeInputMessage(thread, filter, first, last, remove, msg))
        return true;
    {
        // Routing input may have posted messages (WM_MOUSELEAVE, WM_CHAR).
        std::lock_guard<std::mutex> guard(queue->mutex);
        if (takeFrom(queue->posted, filter, first, last, remove, msg))
            return true;
    }
    return takePaintMessage(thread, filter, first, last, msg);
}

BOOL getMessage(MSG* msg, HWND filter, UINT first, UINT last)
{
    if (!msg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (filter && filter != reinterpret_cast<HWND>(-1) && !checkedWindow(filter))
        return -1;
    const DWORD thread = GetCurrentThreadId();
    for (;;)
    {
        if (peekMessage(msg, filter, first, last, PM_REMOVE))
        {
            lastMessageTime = msg->time;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        auto queue = queueOf(thread);
        std::unique_lock<std::mutex> lock(queue->mutex);
        queue->wake.wait_for(lock, std::chrono::milliseconds(10));
    }
}

// Text messages carry A or W strings; a procedure of the other kind gets them
// converted, as Windows converts them.
LRESULT callConvertingText(WNDPROC procedure, bool toUnicode, HWND window, UINT message,
                           WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT && lParam)
    {
        if (toUnicode)
        {
            std::wstring text = widen(reinterpret_cast<const char*>(lParam));
            return procedure(window, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
        }
        std::string text = narrow(reinterpret_cast<const wchar_t*>(lParam));
        return procedure(window, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (message == WM_GETTEXT && lParam && wParam > 0)
    {
        if (toUnicode)
        {
            std::vector<wchar_t> buffer(wParam + 1, 0);
            procedure(window, message, wParam, reinterpret_cast<LPARAM>(buffer.data()));
            const std::string text = narrow(buffer.data());
            const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), text.data(), count);
            reinterpret_cast<char*>(lParam)[count] = 0;
            return static_cast<LRESULT>(count);
        }
        std::vector<char> buffer(wParam + 1, 0);
        procedure(window, message, wParam, reinterpret_cast<LPARAM>(buffer.data()));
        const std::wstring text = widen(buffer.data());
        const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
        std::wmemcpy(reinterpret_cast<wchar_t*>(lParam), text.data(), count);
        reinterpret_cast<wchar_t*>(lParam)[count] = 0;
        return static_cast<LRESULT>(count);
    }
    return procedure(window, message, wParam, lParam);
}

template <typename From, typename To, typename Convert>
LRESULT callWithCreateStruct(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                             const From* source, Convert convert)
{
    To converted{};
    converted.lpCreateParams = source->lpCreateParams;
    converted.hInstance = source->hInstance;
    converted.hMenu = source->hMenu;
    converted.hwndParent = source->hwndParent;
    converted.cy = source->cy;
    converted.cx = source->cx;
    converted.y = source->y;
    converted.x = source->x;
    converted.style = source->style;
    converted.dwExStyle = source->dwExStyle;
    auto name = convert(source->lpszName);
    auto className = convert(source->lpszClass);
    converted.lpszName = IS_INTRESOURCE(source->lpszName) ? nullptr : name.c_str();
    converted.lpszClass = IS_INTRESOURCE(source->lpszClass)
                              ? reinterpret_cast<decltype(converted.lpszClass)>(source->lpszClass)
                              : className.c_str();
    if (source->lpszName == nullptr)
        converted.lpszName = nullptr;
    return procedure(window, message, wParam, reinterpret_cast<LPARAM>(&converted));
}
} // namespace

LRESULT callProcedure(WNDPROC procedure, bool procedureUnicode, bool callerUnicode, HWND window,
                      UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!procedure)
        return 0;
    if (procedureUnicode == callerUnicode)
        return procedure(window, message, wParam, lParam);
    if ((message == WM_NCCREATE || message == WM_CREATE) && lParam)
    {
        if (procedureUnicode)
            return callWithCreateStruct<CREATESTRUCTA, CREATESTRUCTW>(
                procedure, window, message, wParam, reinterpret_cast<const CREATESTRUCTA*>(lParam),
                [](LPCSTR text) { return IS_INTRESOURCE(text) ? std::wstring() : widen(text); });
        return callWithCreateStruct<CREATESTRUCTW, CREATESTRUCTA>(
            procedure, window, message, wParam, reinterpret_cast<const CREATESTRUCTW*>(lParam),
            [](LPCWSTR text) { return IS_INTRESOURCE(text) ? std::string() : narrow(text); });
    }
    return callConvertingText(procedure, procedureUnicode, window, message, wParam, lParam);
}

LRESULT sendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, bool unicode)
{
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return 0;
    if (window->thread != GetCurrentThreadId())
        return sendToOtherThread(window->thread, handle, message, wParam, lParam, unicode);
    return callProcedure(window->procedure, window->unicode, unicode, handle, message, wParam,
                         lParam);
}

bool postToThread(DWORD thread, const MSG& msg)
{
    auto queue = queueOf(thread);
    {
        std::lock_guard<std::mutex> guard(queue->mutex);
        queue->posted.push_back(stamped(msg));
    }
    queue->wake.notify_all();
    return true;
}

void postInputMessage(DWORD thread, const MSG& msg)
{
    auto queue = queueOf(thread);
    {
        std::lock_guard<std::mutex> guard(queue->mutex);
        queue->input.push_back(msg);
    }
    queue->wake.notify_all();
}

bool takeCookedInput(DWORD thread, HWND filter, UINT first, UINT last, bool remove, MSG* msg)
{
    auto queue = queueOf(thread);
    std::lock_guard<std::mutex> guard(queue->mutex);
    return takeFrom(queue->input, filter, first, last, remove, msg);
}

bool hasCookedInput(DWORD thread)
{
    auto queue = queueOf(thread);
    std::lock_guard<std::mutex> guard(queue->mutex);
    return !queue->input.empty();
}

void wakeThread(DWORD thread)
{
    if (thread == 0)
    {
        doneSignal().notify_all();
        return;
    }
    queueOf(thread)->wake.notify_all();
}

} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return sendMessage(window, message, wParam, lParam, false);
}

KX_EXTERN_C LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return sendMessage(window, message, wParam, lParam, true);
}

KX_EXTERN_C BOOL WINAPI PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handle == nullptr)
        return postToThread(GetCurrentThreadId(), MSG{nullptr, message, wParam, lParam, 0, {}});
    WindowPtr window = checkedWindow(handle);
    if (!window)
        return FALSE;
    return postToThread(window->thread, MSG{handle, message, wParam, lParam, 0, {}});
}

KX_EXTERN_C BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(handle, message, wParam, lParam);
}

KX_EXTERN_C BOOL WINAPI PostThreadMessageW(DWORD thread, UINT message, WPARAM wParam, LPARAM lParam)
{
    return postToThread(thread, MSG{nullptr, message, wParam, lParam, 0, {}});
}

KX_EXTERN_C void WINAPI PostQuitMessage(int exitCode)
{
    auto queue = queueOf(GetCurrentThreadId());
    {
        std::lock_guard<std::mutex> guard(queue->mutex);
        queue->quit = true;
        queue->quitCode = exitCode;
    }
    queue->wake.notify_all();
}

KX_EXTERN_C BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT flags)
{
    if (!msg)
        return FALSE;
    if (window && window != reinterpret_cast<HWND>(-1) && !checkedWindow(window))
        return FALSE;
    if (!peekMessage(msg, window, first, last, flags))
        return FALSE;
    lastMessageTime = msg->time;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT flags)
{
    return PeekMessageW(msg, window, first, last, flags);
}

KX_EXTERN_C BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT first, UINT last)
{
    return getMessage(msg, window, first, last);
}

KX_EXTERN_C BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT first, UINT last)
{
    return getMessage(msg, window, first, last);
}

// Returns once a message is waiting, sent messages being handled meanwhile.
// Windows waits for one that came after the thread last looked; here one
// that was already waiting ends the wait too.
KX_EXTERN_C BOOL WINAPI WaitMessage(void)
{
    const DWORD thread = GetCurrentThreadId();
    MSG msg{};
    while (!peekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        auto queue = queueOf(thread);
        std::unique_lock<std::mutex> lock(queue->mutex);
        queue->wake.wait_for(lock, std::chrono::milliseconds(10));
    }
    return TRUE;
}

// Waits on the message queue alone: the stand-in has no kernel objects to
// wait for, so a call with handles fails. Any message ends the wait,
// whichever wake mask is given (sent messages being handled meanwhile), as
// does one already waiting (see WaitMessage).
KX_EXTERN_C DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                                   DWORD milliseconds, DWORD wakeMask)
{
    (void)handles;
    (void)waitAll;
    if (count != 0 || wakeMask == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    const DWORD thread = GetCurrentThreadId();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG msg{};
    while (!peekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        const auto now = std::chrono::steady_clock::now();
        if (milliseconds != INFINITE && now >= deadline)
            return WAIT_TIMEOUT;
        auto step = std::chrono::milliseconds(10);
        if (milliseconds != INFINITE)
            step = std::min(step, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - now + std::chrono::microseconds(999)));
        auto queue = queueOf(thread);
        std::unique_lock<std::mutex> lock(queue->mutex);
        queue->wake.wait_for(lock, step);
    }
    return WAIT_OBJECT_0 + count;
}

KX_EXTERN_C BOOL WINAPI InSendMessage(void)
{
    return sendDepth > 0 ? TRUE : FALSE;
}

KX_EXTERN_C LONG WINAPI GetMessageTime(void)
{
    return static_cast<LONG>(lastMessageTime);
}

namespace
{
LRESULT dispatch(const MSG* msg, bool unicode)
{
    if (!msg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    WindowPtr window = checkedWindow(msg->hwnd);
    if (!window)
        return 0;
    if (window->thread != GetCurrentThreadId())
    {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return 0;
    }
    return callProcedure(window->procedure, window->unicode, unicode, msg->hwnd, msg->message,
                         msg->wParam, msg->lParam);
}
} // namespace

KX_EXTERN_C LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    return dispatch(msg, false);
}

KX_EXTERN_C LRESULT WINAPI DispatchMessageW(const MSG* msg)
{
    return dispatch(msg, true);
}

KX_EXTERN_C LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message,
                                           WPARAM wParam, LPARAM lParam)
{
    return callProcedure(procedure, procedureIsUnicode(procedure, false), false, window, message,
                         wParam, lParam);
}

KX_EXTERN_C LRESULT WINAPI CallWindowProcW(WNDPROC procedure, HWND window, UINT message,
                                           WPARAM wParam, LPARAM lParam)
{
    return callProcedure(procedure, procedureIsUnicode(procedure, true), true, window, message,
                         wParam, lParam);
}
