// The display's DPI and the process's DPI awareness: user32's
// SetProcessDPIAware, SetProcessDpiAwarenessContext and GetDpiForWindow,
// shcore's SetProcessDpiAwareness (callers look the newer ones up by name),
// and WM_DPICHANGED when the display's DPI changes.
//
// One display, whose DPI is the system DPI at start-up
// (KELMO_STANDIN_DPI=<dpi>, 96 without it) and changes through the test
// control. As on Windows, the system DPI stays what it was at start-up; a
// window keeps the awareness the process had when it was made: an unaware
// one reads 96, a system aware one the system DPI, a per-monitor aware one
// the display's DPI as last sent to it with WM_DPICHANGED.
#include "ModuleTable.hpp"
#include "SystemFailures.hpp"
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

namespace standin::priv
{
namespace
{
constexpr int unaware = 0;
constexpr int systemAware = 1;
constexpr int perMonitorAware = 2;

UINT dpiFromEnvironment()
{
    const char* text = std::getenv("KELMO_STANDIN_DPI");
    if (!text || !*text)
        return USER_DEFAULT_SCREEN_DPI;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // WM_DPICHANGED carries a DPI in 16 bits.
    return (*end == 0 && value > 0 && value <= 0xFFFF) ? static_cast<UINT>(value)
                                                       : USER_DEFAULT_SCREEN_DPI;
}

struct DpiState
{
    UINT systemDpi = dpiFromEnvironment();
    UINT displayDpi = systemDpi;
    // Changes of the display's DPI, so that a thread looks at its windows
    // only after one.
    std::atomic<unsigned> changes{0};
    int awareness = -1; // PROCESS_DPI_AWARENESS; -1 while none was chosen
    bool perMonitorV2 = false;
    bool awarenessResultSet = false;
    HRESULT awarenessResult = S_OK;
    bool awareResultSet = false;
    BOOL awareResult = TRUE;
};

DpiState& dpiState()
{
    static DpiState instance;
    return instance;
}

// The first choice sticks: later calls are refused, as after a manifest.
bool chooseAwareness(int awareness, bool perMonitorV2)
{
    DpiState& state = dpiState();
    if (state.awareness >= 0)
        return false;
    state.awareness = awareness;
    state.perMonitorV2 = perMonitorV2;
    return true;
}

HRESULT WINAPI SetProcessDpiAwareness(int value)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    DpiState& state = dpiState();
    if (state.awarenessResultSet)
        return state.awarenessResult;
    if (value < unaware || value > perMonitorAware)
        return E_INVALIDARG;
    return chooseAwareness(value, false) ? S_OK : E_ACCESSDENIED;
}

// The awareness of a DPI_AWARENESS_CONTEXT value, -1 for none of the five.
int awarenessOfContext(DPI_AWARENESS_CONTEXT value)
{
    if (value == DPI_AWARENESS_CONTEXT_UNAWARE || value == DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED)
        return unaware;
    if (value == DPI_AWARENESS_CONTEXT_SYSTEM_AWARE)
        return systemAware;
    if (value == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE ||
        value == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
        return perMonitorAware;
    return -1;
}

WindowPtr topLevelOf(WindowPtr window)
{
    while (window && window->parent)
        window = findWindow(window->parent);
    return window;
}

// Keeps the top-left corner and scales the outer size.
RECT suggestedRect(const RECT& rect, UINT from, UINT to)
{
    const auto scaled = [from, to](LONG length)
    { return static_cast<LONG>((static_cast<long long>(length) * to + from / 2) / from); };
    return RECT{rect.left, rect.top, rect.left + scaled(rect.right - rect.left),
                rect.top + scaled(rect.bottom - rect.top)};
}
} // namespace

int processAwarenessForWindows()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dpiState().awareness < 0 ? unaware : dpiState().awareness;
}

UINT displayDpi()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dpiState().displayDpi;
}

UINT systemDpiForCaller()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dpiState().awareness > unaware ? dpiState().systemDpi : USER_DEFAULT_SCREEN_DPI;
}

// Sent as the system sends it: to the window's thread, while that thread
// looks for messages, with the suggested rectangle alive for the call.
void deliverDpiChanges(DWORD thread)
{
    thread_local unsigned seen = 0;
    const unsigned changes = dpiState().changes.load(std::memory_order_acquire);
    if (changes == seen)
        return;
    seen = changes;
    struct Due
    {
        HWND window;
        UINT dpi;
        RECT suggested;
    };
    std::vector<Due> due;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        const UINT now = dpiState().displayDpi;
        for (HWND handle : topLevelWindows())
        {
            const WindowPtr window = findWindow(handle);
            if (!window || window->thread != thread || window->dpiAwareness != perMonitorAware ||
                window->dpi == now)
                continue;
            due.push_back({handle, now, suggestedRect(window->rect, window->dpi, now)});
            window->dpi = now;
        }
    }
    for (Due& change : due)
        sendMessage(change.window, WM_DPICHANGED, MAKEWPARAM(change.dpi, change.dpi),
                    reinterpret_cast<LPARAM>(&change.suggested));
}
} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C BOOL WINAPI SetProcessDPIAware(void)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    DpiState& state = dpiState();
    if (state.awareResultSet)
        return state.awareResult;
    chooseAwareness(systemAware, false);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT value)
{
    if (STANDIN_SYSTEM_CALL_FAILS(SetProcessDpiAwarenessContext))
        return FALSE;
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    const int awareness = awarenessOfContext(value);
    if (awareness < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!chooseAwareness(awareness, value == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

KX_EXTERN_C UINT WINAPI GetDpiForWindow(HWND handle)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    const WindowPtr window = checkedWindow(handle);
    if (!window)
        return 0;
    switch (window->dpiAwareness)
    {
    case perMonitorAware:
    {
        const WindowPtr top = topLevelOf(window);
        return top ? top->dpi : window->dpi;
    }
    case systemAware:
        return dpiState().systemDpi;
    default:
        return USER_DEFAULT_SCREEN_DPI;
    }
}

STANDIN_EXPORT("user32.dll", "SetProcessDPIAware", SetProcessDPIAware);
STANDIN_EXPORT("user32.dll", "SetProcessDpiAwarenessContext", SetProcessDpiAwarenessContext);
STANDIN_EXPORT("user32.dll", "GetDpiForWindow", GetDpiForWindow);
STANDIN_EXPORT("shcore.dll", "SetProcessDpiAwareness", SetProcessDpiAwareness);

namespace standin
{
int processDpiAwareness()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dpiState().awareness;
}

bool processPerMonitorAwareV2()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dpiState().perMonitorV2;
}

void setDpiAwarenessResult(HRESULT result)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    dpiState().awarenessResultSet = true;
    dpiState().awarenessResult = result;
}

void setDpiAwareResult(BOOL result)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    dpiState().awareResultSet = true;
    dpiState().awareResult = result;
}

void resetDpiAwareness()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    dpiState().awareness = -1;
    dpiState().perMonitorV2 = false;
    dpiState().awarenessResultSet = false;
    dpiState().awareResultSet = false;
}

void setDisplayDpi(UINT dpi)
{
    if (dpi == 0 || dpi > 0xFFFF)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(tableLock());
        if (dpiState().displayDpi == dpi)
            return;
        dpiState().displayDpi = dpi;
    }
    dpiState().changes.fetch_add(1, std::memory_order_release);
    for (HWND top : topLevelWindows())
        if (const WindowPtr window = findWindow(top))
            wakeThread(window->thread);
}

UINT systemDpi()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return dpiState().systemDpi;
}
} // namespace standin
