// The virtual display and its modes: EnumDisplaySettingsW over the sizes the
// display offers, ChangeDisplaySettings(Ex)W switching among them, and the
// test control of the desktop's own mode.
//
// Like Wine's X11 driver on a one-screen X server, every size is offered at
// 32, 16 and 8 bits per pixel with an unknown (0) refresh rate. A successful
// change other than a test is announced to every top-level window with
// WM_DISPLAYCHANGE, even when the mode stays the same.
#include "SystemFailures.hpp"
#include "WindowSystem.hpp"

#include <cstddef>

#include <standin/window_control.hpp>

#include <algorithm>
#include <cwchar>

namespace standin::priv
{
namespace
{
const wchar_t* const displayName = L"\\\\.\\DISPLAY1";
const DWORD offeredDepths[] = {32, 16, 8};
const DWORD depthCount = sizeof(offeredDepths) / sizeof(offeredDepths[0]);

struct Mode
{
    int width = 1920;
    int height = 1080;
    int depth = 32;
};

struct Display
{
    std::mutex mutex;
    Mode current;
    Mode registry;             // the mode the display starts in, and returns to
    std::vector<SIZE> offered; // empty: only the registry mode's size
    DWORD lastFlags = 0;       // of the last change to a mode
};

Display& display()
{
    static Display instance;
    return instance;
}

Mode currentMode()
{
    std::lock_guard<std::mutex> guard(display().mutex);
    return display().current;
}

std::vector<SIZE> offeredSizes()
{
    std::lock_guard<std::mutex> guard(display().mutex);
    if (display().offered.empty())
        return {SIZE{display().registry.width, display().registry.height}};
    return display().offered;
}

bool isOffered(const Mode& mode)
{
    const std::vector<SIZE> sizes = offeredSizes();
    const bool sizeOffered = std::any_of(
        sizes.begin(), sizes.end(),
        [&](const SIZE& size) { return size.cx == mode.width && size.cy == mode.height; });
    const bool depthOffered = std::find(std::begin(offeredDepths), std::end(offeredDepths),
                                        static_cast<DWORD>(mode.depth)) != std::end(offeredDepths);
    return sizeOffered && depthOffered;
}

bool isDisplayName(LPCWSTR deviceName)
{
    return !deviceName || std::wcscmp(deviceName, displayName) == 0;
}

void announce(const Mode& mode)
{
    const WPARAM depth = static_cast<WPARAM>(mode.depth);
    const LPARAM size = MAKELPARAM(mode.width, mode.height);
    for (HWND top : topLevelWindows())
    {
        WindowPtr window = findWindow(top);
        if (!window)
            continue;
        // Windows of other threads hear of it without this thread waiting.
        if (window->thread == GetCurrentThreadId())
            sendMessage(top, WM_DISPLAYCHANGE, depth, size);
        else
            PostMessageW(top, WM_DISPLAYCHANGE, depth, size);
    }
}

void fillMode(DEVMODEW* record, const Mode& mode, DWORD fields)
{
    const WORD callerSize = record->dmSize;
    const WORD driverExtra = record->dmDriverExtra;
    *record = DEVMODEW{};
    std::wcsncpy(record->dmDeviceName, displayName, CCHDEVICENAME - 1);
    record->dmSpecVersion = 0x0401;
    record->dmSize = callerSize;
    record->dmDriverExtra = driverExtra;
    record->dmFields = fields;
    record->dmBitsPerPel = static_cast<DWORD>(mode.depth);
    record->dmPelsWidth = static_cast<DWORD>(mode.width);
    record->dmPelsHeight = static_cast<DWORD>(mode.height);
}

const DWORD listedFields =
    DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYORIENTATION;

BOOL listedMode(DWORD index, DEVMODEW* record)
{
    const std::vector<SIZE> sizes = offeredSizes();
    if (index >= sizes.size() * depthCount)
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const SIZE& size = sizes[index / depthCount];
    const Mode mode{size.cx, size.cy, static_cast<int>(offeredDepths[index % depthCount])};
    fillMode(record, mode, listedFields);
    return TRUE;
}

// A request's fields that are absent or zero keep the current mode's values;
// a refresh rate is accepted whatever it is, since the display's is unknown.
Mode requestedMode(const DEVMODEW& request)
{
    Mode mode = currentMode();
    if ((request.dmFields & DM_PELSWIDTH) && request.dmPelsWidth)
        mode.width = static_cast<int>(request.dmPelsWidth);
    if ((request.dmFields & DM_PELSHEIGHT) && request.dmPelsHeight)
        mode.height = static_cast<int>(request.dmPelsHeight);
    if ((request.dmFields & DM_BITSPERPEL) && request.dmBitsPerPel)
        mode.depth = static_cast<int>(request.dmBitsPerPel);
    return mode;
}

void switchTo(const Mode& mode, bool remember)
{
    {
        std::lock_guard<std::mutex> guard(display().mutex);
        display().current = mode;
        if (remember)
            display().registry = mode;
    }
    announce(mode);
}

LONG changeMode(DEVMODEW* request, DWORD flags)
{
    if (!request)
    {
        // (NULL, 0) goes back to the registry's mode.
        Mode registry;
        {
            std::lock_guard<std::mutex> guard(display().mutex);
            registry = display().registry;
        }
        switchTo(registry, false);
        return DISP_CHANGE_SUCCESSFUL;
    }
    {
        std::lock_guard<std::mutex> guard(display().mutex);
        display().lastFlags = flags;
    }
    // A structure shorter than the fields up to the display frequency is
    // refused, as Wine does (EnumDisplaySettingsW takes any dmSize).
    if (request->dmSize < offsetof(DEVMODEW, dmICMMethod))
        return DISP_CHANGE_BADMODE;
    const Mode mode = requestedMode(*request);
    if (!isOffered(mode))
        return DISP_CHANGE_BADMODE;
    if (!(flags & CDS_TEST))
        switchTo(mode, (flags & CDS_UPDATEREGISTRY) != 0);
    return DISP_CHANGE_SUCCESSFUL;
}
} // namespace

int desktopWidth()
{
    return currentMode().width;
}

int desktopHeight()
{
    return currentMode().height;
}

int desktopDepth()
{
    return currentMode().depth;
}

} // namespace standin::priv

using namespace standin::priv;

// An unknown device fails and leaves the last error as it was, as Wine does.
KX_EXTERN_C BOOL WINAPI EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, DEVMODEW* mode)
{
    if (STANDIN_SYSTEM_CALL_FAILS(EnumDisplaySettingsW))
        return FALSE;
    if (!isDisplayName(deviceName))
        return FALSE;
    if (!mode)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (modeNumber == ENUM_CURRENT_SETTINGS)
        fillMode(mode, currentMode(), listedFields | DM_POSITION | DM_DISPLAYFREQUENCY);
    else if (modeNumber == ENUM_REGISTRY_SETTINGS)
    {
        std::lock_guard<std::mutex> guard(display().mutex);
        fillMode(mode, display().registry, listedFields | DM_POSITION);
    }
    else
        return listedMode(modeNumber, mode);
    return TRUE;
}

// A failure injected here is the documented DISP_CHANGE_FAILED (the display
// driver failed the mode); the last error is set too, though callers read
// only the result.
KX_EXTERN_C LONG WINAPI ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags)
{
    if (STANDIN_SYSTEM_CALL_FAILS(ChangeDisplaySettingsW))
        return DISP_CHANGE_FAILED;
    return changeMode(mode, flags);
}

KX_EXTERN_C LONG WINAPI ChangeDisplaySettingsExW(LPCWSTR deviceName, DEVMODEW* mode, HWND window,
                                                 DWORD flags, LPVOID param)
{
    (void)window;
    (void)param;
    if (!isDisplayName(deviceName))
        return DISP_CHANGE_BADPARAM;
    return changeMode(mode, flags);
}

namespace standin
{
namespace
{
// A change made outside the program (the display's own settings): the
// registry's mode follows, and windows hear of it through their queues.
void changeFromOutside(const Mode& mode)
{
    {
        std::lock_guard<std::mutex> guard(display().mutex);
        const Mode& current = display().current;
        if (current.width == mode.width && current.height == mode.height &&
            current.depth == mode.depth)
            return;
        display().current = mode;
        display().registry = mode;
    }
    for (HWND top : topLevelWindows())
        PostMessageW(top, WM_DISPLAYCHANGE, static_cast<WPARAM>(mode.depth),
                     MAKELPARAM(mode.width, mode.height));
}
} // namespace

void setDesktopSize(int width, int height)
{
    Mode mode = currentMode();
    mode.width = width;
    mode.height = height;
    changeFromOutside(mode);
}

void setDesktopDepth(int bitsPerPixel)
{
    Mode mode = currentMode();
    mode.depth = bitsPerPixel;
    changeFromOutside(mode);
}

void setDisplaySizes(const std::vector<SIZE>& sizes)
{
    std::lock_guard<std::mutex> guard(display().mutex);
    display().offered = sizes;
}

DWORD lastDisplayChangeFlags()
{
    std::lock_guard<std::mutex> guard(display().mutex);
    return display().lastFlags;
}
} // namespace standin
