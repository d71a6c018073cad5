// The display's one adapter and its one monitor, covering the desktop, as
// programs enumerate and ask for them; the work area is the whole desktop.
#include "WindowSystem.hpp"
#include <windows.h>

#include <algorithm>
#include <cwchar>

using namespace standin::priv;

namespace
{
const HMONITOR primaryMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x10001));
const wchar_t* const adapterName = L"\\\\.\\DISPLAY1";

RECT desktopRect()
{
    return RECT{0, 0, desktopWidth(), desktopHeight()};
}

bool intersect(const RECT& a, const RECT& b, RECT* out)
{
    const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    if (both.left >= both.right || both.top >= both.bottom)
        return false;
    if (out)
        *out = both;
    return true;
}

void copyName(WCHAR* to, std::size_t capacity, const wchar_t* from)
{
    std::size_t i = 0;
    for (; i + 1 < capacity && from[i]; ++i)
        to[i] = static_cast<WCHAR>(from[i]);
    to[i] = 0;
}

// A rectangle off the desktop is nearest to it, and to nothing else.
HMONITOR monitorFor(const RECT& area, DWORD flags)
{
    if (intersect(area, desktopRect(), nullptr))
        return primaryMonitor;
    return (flags == MONITOR_DEFAULTTOPRIMARY || flags == MONITOR_DEFAULTTONEAREST) ? primaryMonitor
                                                                                    : nullptr;
}
} // namespace

KX_EXTERN_C BOOL WINAPI EnumDisplayDevicesW(LPCWSTR device, DWORD index,
                                            PDISPLAY_DEVICEW displayDevice, DWORD)
{
    if (!displayDevice || displayDevice->cb < sizeof(DISPLAY_DEVICEW) || index != 0)
        return FALSE;
    const DWORD size = displayDevice->cb;
    *displayDevice = DISPLAY_DEVICEW{};
    displayDevice->cb = size;
    const DWORD attached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
    if (device == nullptr)
    {
        // The adapter.
        copyName(displayDevice->DeviceName, 32, adapterName);
        copyName(displayDevice->DeviceString, 128, L"Stand-in Display Adapter");
        displayDevice->StateFlags = attached | DISPLAY_DEVICE_PRIMARY_DEVICE;
        return TRUE;
    }
    if (std::wcscmp(device, adapterName) != 0)
        return FALSE;
    // The monitor on it.
    copyName(displayDevice->DeviceName, 32, L"\\\\.\\DISPLAY1\\Monitor0");
    copyName(displayDevice->DeviceString, 128, L"Generic Monitor");
    displayDevice->StateFlags = attached;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC callback,
                                            LPARAM data)
{
    if (!callback)
        return FALSE;
    RECT area = desktopRect();
    if (clip && !intersect(area, *clip, &area))
        return TRUE;
    callback(primaryMonitor, nullptr, &area, data);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info)
{
    if (monitor != primaryMonitor || !info ||
        (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW)))
        return FALSE;
    info->rcMonitor = desktopRect();
    info->rcWork = desktopRect();
    info->dwFlags = MONITORINFOF_PRIMARY;
    if (info->cbSize == sizeof(MONITORINFOEXW))
        copyName(reinterpret_cast<MONITORINFOEXW*>(info)->szDevice, CCHDEVICENAME, adapterName);
    return TRUE;
}

KX_EXTERN_C HMONITOR WINAPI MonitorFromRect(LPCRECT rectangle, DWORD flags)
{
    if (!rectangle)
        return nullptr;
    // An empty rectangle is a point.
    RECT area = *rectangle;
    area.right = std::max(area.right, area.left + 1);
    area.bottom = std::max(area.bottom, area.top + 1);
    return monitorFor(area, flags);
}

KX_EXTERN_C HMONITOR WINAPI MonitorFromPoint(POINT point, DWORD flags)
{
    return monitorFor(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

KX_EXTERN_C HMONITOR WINAPI MonitorFromWindow(HWND window, DWORD flags)
{
    WindowPtr found = checkedWindow(window);
    if (!found)
        return nullptr;
    return monitorFor(windowRectOnScreen(*found), flags);
}

KX_EXTERN_C BOOL WINAPI SystemParametersInfoW(UINT action, UINT, PVOID parameter, UINT)
{
    if (action != SPI_GETWORKAREA || !parameter)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(parameter) = desktopRect();
    return TRUE;
}
