// gdi32 pixel formats: the formats a device context offers, the classic
// descriptor-based choice, and the one pixel format each window may take.
#include "ModuleTable.hpp"
#include "WindowSurfaces.hpp"
#include "opengl32_driver.hpp"

#include <cstring>
#include <string>
#include <tuple>

namespace standin::priv::gl
{
HWND windowOfDC(HDC hdc)
{
    return hdc ? WindowFromDC(hdc) : nullptr;
}

bool clientSize(HWND window, int* width, int* height)
{
    RECT rect{};
    if (!GetClientRect(window, &rect))
        return false;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return true;
}

WindowState* windowState(Driver& state, HWND window)
{
    auto found = state.windows.find(window);
    return found == state.windows.end() ? nullptr : &found->second;
}

namespace
{
void forgetWindow(HWND window)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    if (WindowState* entry = windowState(state, window))
    {
        destroySurface(state, *entry);
        state.windows.erase(window);
    }
}

// Installed outside the driver's lock: the window system takes its own.
void installDestroyHook()
{
    static std::once_flag once;
    std::call_once(once, [] { addWindowDestroyHook(forgetWindow); });
}

DWORD descriptorFlags(const standin::PixelFormatInfo& info)
{
    DWORD flags = 0;
    if (info.drawToWindow)
        flags |= PFD_DRAW_TO_WINDOW;
    if (info.supportOpenGL)
        flags |= PFD_SUPPORT_OPENGL;
    if (info.doubleBuffer)
        flags |= PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE;
    if (info.acceleration == WGL_NO_ACCELERATION_ARB)
        flags |= PFD_GENERIC_FORMAT;
    if (info.acceleration == WGL_GENERIC_ACCELERATION_ARB)
        flags |= PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED;
    return flags;
}

BYTE low8(int value)
{
    return static_cast<BYTE>(value & 0xff);
}

PIXELFORMATDESCRIPTOR describe(const standin::PixelFormatInfo& info)
{
    PIXELFORMATDESCRIPTOR d;
    std::memset(&d, 0, sizeof d);
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = descriptorFlags(info);
    d.iPixelType = info.pixelType == WGL_TYPE_COLORINDEX_ARB ? PFD_TYPE_COLORINDEX : PFD_TYPE_RGBA;
    d.cColorBits = low8(info.redBits + info.greenBits + info.blueBits + info.alphaBits);
    d.cRedBits = low8(info.redBits);
    d.cGreenBits = low8(info.greenBits);
    d.cBlueBits = low8(info.blueBits);
    d.cAlphaBits = low8(info.alphaBits);
    // Blue in the low bits, then green, red and alpha, as Windows lays out
    // its 32-bit pixels.
    d.cBlueShift = 0;
    d.cGreenShift = low8(info.blueBits);
    d.cRedShift = low8(info.blueBits + info.greenBits);
    d.cAlphaShift = info.alphaBits ? low8(info.blueBits + info.greenBits + info.redBits) : 0;
    d.cDepthBits = low8(info.depthBits);
    d.cStencilBits = low8(info.stencilBits);
    d.iLayerType = PFD_MAIN_PLANE;
    return d;
}

// How well a value fits a request: first whether it meets it, then by how
// much it misses or exceeds it.
std::tuple<int, int> fit(int have, int want)
{
    return have >= want ? std::make_tuple(0, have - want) : std::make_tuple(1, want - have);
}

bool qualifies(const standin::PixelFormatInfo& info, const PIXELFORMATDESCRIPTOR& request)
{
    const DWORD flags = request.dwFlags;
    if (info.sampleBuffers > 0)
        return false;
    if ((flags & PFD_DRAW_TO_WINDOW) && !info.drawToWindow)
        return false;
    if ((flags & PFD_SUPPORT_OPENGL) && !info.supportOpenGL)
        return false;
    if ((flags & (PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_STEREO)) &&
        !(flags & PFD_STEREO_DONTCARE))
        return false;
    const int pixelType =
        info.pixelType == WGL_TYPE_COLORINDEX_ARB ? PFD_TYPE_COLORINDEX : PFD_TYPE_RGBA;
    return pixelType == request.iPixelType;
}

auto preference(const standin::PixelFormatInfo& info, const PIXELFORMATDESCRIPTOR& request)
{
    const PIXELFORMATDESCRIPTOR d = describe(info);
    const bool anyDepth = (request.dwFlags & PFD_DEPTH_DONTCARE) != 0;
    // Double buffering is matched where it can be: a format without it is
    // the closest match to a request for it, and the other way round.
    const bool anyBuffering = (request.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
    const bool buffering = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return std::make_tuple(info.acceleration == WGL_NO_ACCELERATION_ARB ? 1 : 0,
                           anyBuffering || buffering == info.doubleBuffer ? 0 : 1,
                           fit(d.cColorBits, request.cColorBits),
                           fit(d.cAlphaBits, request.cAlphaBits),
                           anyDepth ? fit(0, 0) : fit(d.cDepthBits, request.cDepthBits),
                           fit(d.cStencilBits, request.cStencilBits));
}

// The window behind a device context, with the error Windows sets when
// there is none.
HWND requireWindow(HDC hdc)
{
    HWND window = windowOfDC(hdc);
    if (window == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return window;
}

// The sizes a descriptor asks for, as the recording shows them.
std::string requestText(const PIXELFORMATDESCRIPTOR* request)
{
    if (request == nullptr)
        return "null";
    return "{color " + std::to_string(request->cColorBits) + ", alpha " +
           std::to_string(request->cAlphaBits) + ", depth " + std::to_string(request->cDepthBits) +
           ", stencil " + std::to_string(request->cStencilBits) + "}";
}
} // namespace
} // namespace standin::priv::gl

using namespace standin::priv::gl;

KX_EXTERN_C int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request)
{
    if (STANDIN_WGL_ENTER(ChoosePixelFormat, hdc, requestText(request)))
        return 0;
    if (requireWindow(hdc) == nullptr)
        return 0;
    if (request == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    state.lastRequest = *request;
    int best = 0;
    for (std::size_t i = 0; i < state.formats.size(); ++i)
    {
        const standin::PixelFormatInfo& info = state.formats[i].info;
        if (!qualifies(info, *request))
            continue;
        if (best == 0 ||
            preference(info, *request) < preference(state.formats[best - 1].info, *request))
            best = static_cast<int>(i) + 1;
    }
    if (best == 0)
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return best;
}

KX_EXTERN_C int WINAPI DescribePixelFormat(HDC hdc, int format, UINT bytes,
                                           LPPIXELFORMATDESCRIPTOR descriptor)
{
    if (STANDIN_WGL_ENTER(DescribePixelFormat, hdc, format, bytes,
                          static_cast<const void*>(descriptor)))
        return 0;
    if (requireWindow(hdc) == nullptr)
        return 0;
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    const int count = static_cast<int>(state.formats.size());
    if (descriptor == nullptr)
        return count;
    if (format < 1 || format > count)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const PIXELFORMATDESCRIPTOR described = describe(state.formats[format - 1].info);
    std::memcpy(descriptor, &described, bytes < sizeof described ? bytes : sizeof described);
    return count;
}

KX_EXTERN_C int WINAPI GetPixelFormat(HDC hdc)
{
    if (STANDIN_WGL_ENTER(GetPixelFormat, hdc))
        return 0;
    HWND window = requireWindow(hdc);
    if (window == nullptr)
        return 0;
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    // No format yet is not an error: the last error stays as it was.
    WindowState* entry = windowState(state, window);
    return entry ? entry->pixelFormat : 0;
}

KX_EXTERN_C BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (STANDIN_WGL_ENTER(SetPixelFormat, hdc, format, static_cast<const void*>(descriptor)))
        return FALSE;
    HWND window = requireWindow(hdc);
    if (window == nullptr)
        return FALSE;
    installDestroyHook();
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    if (format < 1 || format > static_cast<int>(state.formats.size()))
    {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (WindowState* entry = windowState(state, window))
    {
        if (entry->pixelFormat == format)
            return TRUE;
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    state.windows[window].pixelFormat = format;
    return TRUE;
}

STANDIN_EXPORT("gdi32.dll", "ChoosePixelFormat", ChoosePixelFormat);
STANDIN_EXPORT("gdi32.dll", "DescribePixelFormat", DescribePixelFormat);
STANDIN_EXPORT("gdi32.dll", "GetPixelFormat", GetPixelFormat);
STANDIN_EXPORT("gdi32.dll", "SetPixelFormat", SetPixelFormat);

namespace standin
{
PIXELFORMATDESCRIPTOR lastPixelFormatRequest()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    return state.lastRequest;
}

std::vector<PixelFormatInfo> pixelFormats()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    std::vector<PixelFormatInfo> infos;
    for (const PixelFormat& format : state.formats)
        infos.push_back(format.info);
    return infos;
}

void setPixelFormats(const std::vector<PixelFormatInfo>& formats)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    state.formats.clear();
    for (const PixelFormatInfo& info : formats)
        state.formats.push_back({info, closestConfig(state, info)});
}

void resetPixelFormats()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    ensureDevice(state);
    state.formats = state.defaultFormats;
}

int pixelFormatWindows()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    return static_cast<int>(state.windows.size());
}

int swapInterval(HWND window)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    WindowState* entry = windowState(state, window);
    return entry ? entry->swapInterval : 1;
}

std::uint64_t presentedFrames(HWND window)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    WindowState* entry = windowState(state, window);
    return entry ? entry->presentedFrames : 0;
}
} // namespace standin
