#include "WindowImplWin32.hpp"

#include "CursorImplWin32.hpp"

#include "FullscreenMode.hpp"
#include "JoystickImpl.hpp" // its getErrorString gives the system's text for any error code
#include "WindowClass.hpp"
#include "ScanCodes.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/String.hpp>
#include <kelmo/window/WindowStyle.hpp>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace kx
{
namespace priv
{

namespace
{

// SetProcessDpiAwareness takes a PROCESS_DPI_AWARENESS; 1 is system aware.
using SetProcessDpiAwarenessFunction = HRESULT(WINAPI*)(int);
using SetProcessDPIAwareFunction = BOOL(WINAPI*)();
constexpr int processSystemDpiAware = 1;

// GetProcAddress answers with a generic function pointer; going through
// void(*)() tells the compiler the conversion is meant.
template <typename Function> Function functionCast(FARPROC address)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// Returns true when the newer entry point settled the matter, so the older one
// need not be tried.
bool setDpiAwarenessThroughShcore()
{
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    if (!shcore)
        return false;
    FARPROC address = GetProcAddress(shcore, "SetProcessDpiAwareness");
    if (!address)
    {
        FreeLibrary(shcore);
        return false;
    }
    HRESULT result = functionCast<SetProcessDpiAwarenessFunction>(address)(processSystemDpiAware);
    if (result == E_INVALIDARG)
        err() << "Failed to set process DPI awareness" << std::endl;
    FreeLibrary(shcore);
    return result != E_INVALIDARG;
}

void setDpiAwarenessThroughUser32()
{
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    if (!user32)
        return;
    FARPROC address = GetProcAddress(user32, "SetProcessDPIAware");
    if (address && functionCast<SetProcessDPIAwareFunction>(address)() == FALSE)
        err() << "Failed to set process DPI awareness" << std::endl;
    FreeLibrary(user32);
}

// The newest awareness first: per-monitor v2 (Windows 10 1703 and later,
// user32's SetProcessDpiAwarenessContext), then per-monitor (Windows 8.1,
// shcore's SetProcessDpiAwareness), then system aware (Vista,
// SetProcessDPIAware). Each is looked up by name so that older systems run.
// An awareness chosen before (by the application's manifest or an earlier
// call) stays: the calls then refuse, and that is no failure worth a line.
using SetProcessDpiAwarenessContextFunction = BOOL(WINAPI*)(HANDLE);
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
const HANDLE perMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
constexpr int processPerMonitorDpiAware = 2;
constexpr float defaultDpi = 96.f;

// Whether the call settled the awareness (set now, or chosen before).
bool setPerMonitorAwarenessThroughUser32()
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC address =
        user32 ? GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
    if (!address)
        return false;
    if (functionCast<SetProcessDpiAwarenessContextFunction>(address)(perMonitorAwareV2))
        return true;
    // Systems before v2 refuse its value as invalid.
    return GetLastError() != ERROR_INVALID_PARAMETER;
}

bool setPerMonitorAwarenessThroughShcore()
{
    const HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    if (!shcore)
        return false;
    const FARPROC address = GetProcAddress(shcore, "SetProcessDpiAwareness");
    const bool settled = address && functionCast<SetProcessDpiAwarenessFunction>(address)(
                                        processPerMonitorDpiAware) != E_INVALIDARG;
    FreeLibrary(shcore);
    return settled;
}

void setProcessPerMonitorDpiAware()
{
    if (setPerMonitorAwarenessThroughUser32() || setPerMonitorAwarenessThroughShcore())
        return;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (const FARPROC address = user32 ? GetProcAddress(user32, "SetProcessDPIAware") : nullptr)
        functionCast<SetProcessDPIAwareFunction>(address)();
}

// The window's DPI as its awareness sees it; systems before Windows 10 1607
// lack GetDpiForWindow, and give the system's DPI through the device context.
UINT windowDpi(HWND window)
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (const FARPROC address = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr)
        return functionCast<GetDpiForWindowFunction>(address)(window);
    const HDC dc = GetDC(window);
    if (!dc)
        return 0;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

// The system's text for the calling thread's last error code, for one line.
std::string lastErrorText()
{
    WCHAR buffer[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(), 0,
                                        buffer, 512, nullptr);
    std::string text = String(std::wstring(buffer, length)).toNarrow();
    // The system ends its texts with a line break; the line adds its own.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool isKeyDown(int virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// Message coordinates are two signed 16-bit values packed in the low 32 bits.
std::int32_t lowSigned(LPARAM value)
{
    return static_cast<std::int16_t>(LOWORD(value));
}

std::int32_t highSigned(LPARAM value)
{
    return static_cast<std::int16_t>(HIWORD(value));
}

constexpr LPARAM previouslyDownBit = LPARAM(1) << 30;
constexpr WPARAM anyMouseButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
constexpr std::int32_t wheelNotch = WHEEL_DELTA;

// The native style for a combination of Style flags. The close box needs the
// window menu, and Windows draws both only on a caption.
DWORD nativeStyle(std::uint32_t style)
{
    DWORD result = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    result |= (style & Style::Titlebar) ? WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX : WS_POPUP;
    if (style & Style::Resize)
        result |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    if (style & Style::Close)
        result |= WS_SYSMENU;
    return result;
}

// The outer frame around a client area of the mode's size, centred on the
// desktop; at the top-left corner when the desktop's size is unknown.
RECT centredFrame(VideoMode mode, DWORD style, VideoMode desktop)
{
    RECT frame{0, 0, static_cast<LONG>(mode.width), static_cast<LONG>(mode.height)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    if (desktop.width == 0 || desktop.height == 0)
        return RECT{0, 0, width, height};
    const LONG left = (static_cast<LONG>(desktop.width) - width) / 2;
    const LONG top = (static_cast<LONG>(desktop.height) - height) / 2;
    return RECT{left, top, left + width, top + height};
}

} // namespace

WindowImplWin32::WindowImplWin32(HWND handle) : handle(handle)
{
    setProcessDpiAware();
    if (handle)
        takeOver();
}

// Both window longs answer 0 both for a failure and for a previous value of
// 0, so the error is cleared first and read afterwards.
void WindowImplWin32::takeOver()
{
    SetLastError(ERROR_SUCCESS);
    const LONG_PTR previousOwner =
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (previousOwner == 0 && GetLastError() != ERROR_SUCCESS)
    {
        reportTakeoverFailure();
        return;
    }
    previousProcedure = SetWindowLongPtrW(
        handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowImplWin32::windowProcedure));
    // A window always has a procedure: 0 means the call failed, and the
    // window stays the application's alone.
    if (previousProcedure == 0)
    {
        reportTakeoverFailure();
        SetWindowLongPtrW(handle, GWLP_USERDATA, previousOwner);
        return;
    }
    // A window another implementation still holds: handing its messages
    // on to our own procedure would loop forever, so they go to the
    // application's procedure that the other one kept.
    if (previousProcedure == reinterpret_cast<LONG_PTR>(&WindowImplWin32::windowProcedure) &&
        previousOwner)
        previousProcedure = reinterpret_cast<WindowImplWin32*>(previousOwner)->previousProcedure;
}

void WindowImplWin32::reportTakeoverFailure()
{
    err() << "Failed to take over the window's messages: " << lastErrorText() << std::endl;
    takeoverFailed = true;
}

// Before the first window of the library's own, so that it and every later
// one are created aware of their monitor's DPI.
WindowImplWin32::WindowImplWin32(VideoMode mode, const String& title, std::uint32_t style)
    : handle(nullptr)
{
    setProcessPerMonitorDpiAware();
    ownClass = WindowClass::acquire(&WindowImplWin32::windowProcedure);
    if (!ownClass)
        return;
    // A refused fullscreen window (a line on the error stream says why)
    // opens as a normal one.
    if (style & Style::Fullscreen)
    {
        fullscreen = FullscreenMode::enter(this, mode);
        if (!fullscreen)
            style = Style::Default;
    }
    createOwnWindow(mode, title, style);
}

// Read once for a window of the library's own, which is placed on the
// desktop and drawn at its depth. Without it the window would be centred on
// a desktop of 0 x 0 pixels and drawn in a format without alpha.
VideoMode WindowImplWin32::readDesktopMode()
{
    const VideoMode desktop = VideoMode::getDesktopMode();
    if (desktop.width != 0 && desktop.height != 0 && desktop.bitsPerPixel != 0)
        return desktop;
    err() << "Failed to read the desktop's display mode: " << lastErrorText()
          << "; the window is placed at the top-left corner and drawn at 32 bits per pixel"
          << std::endl;
    return VideoMode(0, 0, 32);
}

void WindowImplWin32::createOwnWindow(VideoMode mode, const String& title, std::uint32_t style)
{
    // A fullscreen window covers the display, which now has the mode's size.
    const DWORD windowStyle =
        fullscreen ? WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS : nativeStyle(style);
    RECT frame{0, 0, static_cast<LONG>(mode.width), static_cast<LONG>(mode.height)};
    if (!fullscreen)
    {
        const VideoMode desktop = readDesktopMode();
        desktopDepth = desktop.bitsPerPixel;
        frame = centredFrame(mode, windowStyle, desktop);
    }
    // Created hidden: the public window shows it once its context exists.
    handle =
        CreateWindowExW(0, WindowClass::name(), title.toWide().c_str(), windowStyle, frame.left,
                        frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                        nullptr, WindowClass::instance(), nullptr);
    if (!handle)
    {
        err() << "Failed to create the window: " << JoystickImpl::getErrorString(GetLastError())
              << std::endl;
        return;
    }
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Creation limits the size to the default tracking size, which may be
    // smaller than asked; the procedure now lifts that limit.
    const Vector2u requested(mode.width, mode.height);
    if (getSize() != requested)
        setSize(requested);
    // The size asked for is no news to the program.
    lastSize = getSize();
}

// A window the application gave is never destroyed here, not even when the
// takeover failed: it goes on belonging to the application. The library's
// own windows (no previous procedure) are.
WindowImplWin32::~WindowImplWin32()
{
    if (icon)
        DestroyIcon(icon);
    // The display gets its mode back first, so that the window's
    // deactivation on its way out finds nothing to do.
    if (fullscreen)
    {
        fullscreen = false;
        FullscreenMode::leave(this);
    }
    if (previousProcedure)
        SetWindowLongPtrW(handle, GWLP_WNDPROC, previousProcedure);
    else if (handle && !takeoverFailed)
        DestroyWindow(handle);
    if (ownClass)
        WindowClass::release();
}

void WindowImplWin32::setProcessDpiAware()
{
    if (!setDpiAwarenessThroughShcore())
        setDpiAwarenessThroughUser32();
}

HWND WindowImplWin32::getSystemHandle() const
{
    return handle;
}

Vector2i WindowImplWin32::getPosition() const
{
    RECT rect{};
    GetWindowRect(handle, &rect);
    return Vector2i(rect.left, rect.top);
}

void WindowImplWin32::setPosition(const Vector2i& position)
{
    SetWindowPos(handle, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

Vector2u WindowImplWin32::getSize() const
{
    RECT rect{};
    if (GetClientRect(handle, &rect) == FALSE)
        err() << "Failed to read the window's client size: " << lastErrorText() << std::endl;
    return Vector2u(static_cast<std::uint32_t>(rect.right - rect.left),
                    static_cast<std::uint32_t>(rect.bottom - rect.top));
}

void WindowImplWin32::setSize(const Vector2u& size)
{
    RECT rect{0, 0, static_cast<LONG>(size.x), static_cast<LONG>(size.y)};
    AdjustWindowRect(&rect, static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)), FALSE);
    SetWindowPos(handle, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void WindowImplWin32::setTitle(const String& title)
{
    SetWindowTextW(handle, title.toWide().c_str());
}

void WindowImplWin32::setIcon(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    if (icon)
        DestroyIcon(icon);
    icon = nullptr;

    const std::size_t byteCount = std::size_t(width) * height * 4;
    if (pixels || byteCount == 0)
    {
        // Icons take their colours in B, G, R, A order.
        std::vector<std::uint8_t> bgra(byteCount);
        for (std::size_t i = 0; i < byteCount; i += 4)
        {
            bgra[i + 0] = pixels[i + 2];
            bgra[i + 1] = pixels[i + 1];
            bgra[i + 2] = pixels[i + 0];
            bgra[i + 3] = pixels[i + 3];
        }
        icon = CreateIcon(GetModuleHandleW(nullptr), static_cast<int>(width),
                          static_cast<int>(height), 1, 32, nullptr, bgra.data());
    }

    if (icon)
    {
        SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    else
    {
        err() << "Failed to set the window's icon" << std::endl;
    }
}

void WindowImplWin32::setVisible(bool visible)
{
    ShowWindow(handle, visible ? SW_SHOW : SW_HIDE);
}

void WindowImplWin32::setMouseCursorVisible(bool visible)
{
    cursorVisible = visible;
    SetCursor(shownCursor());
}

// Shown at once only when the pointer is over this window's client area;
// elsewhere the next WM_SETCURSOR picks it up.
void WindowImplWin32::setMouseCursor(std::weak_ptr<const CursorImpl> cursor)
{
    chosenCursor = std::move(cursor);
    POINT pointer{};
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == handle &&
        SendMessageW(handle, WM_NCHITTEST, 0, MAKELPARAM(pointer.x, pointer.y)) == HTCLIENT)
        SetCursor(shownCursor());
}

HCURSOR WindowImplWin32::shownCursor() const
{
    if (!cursorVisible)
        return nullptr;
    if (const auto chosen = chosenCursor.lock())
        return static_cast<const CursorImplWin32&>(*chosen).getHandle();
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
}

void WindowImplWin32::setMouseCursorGrabbed(bool grabbed)
{
    cursorGrabbed = grabbed;
    clipCursor(grabbed && GetFocus() == handle);
}

// The clip is the whole desktop's again only when it was this window's: the
// program's other windows may hold their own.
void WindowImplWin32::clipCursor(bool clipped)
{
    if (!clipped)
    {
        if (cursorClipped)
            ClipCursor(nullptr);
        cursorClipped = false;
        return;
    }
    RECT area{};
    GetClientRect(handle, &area);
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    ClientToScreen(handle, &corners[0]);
    ClientToScreen(handle, &corners[1]);
    const RECT onScreen{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    cursorClipped = ClipCursor(&onScreen) != FALSE;
}

void WindowImplWin32::setKeyRepeatEnabled(bool enabled)
{
    keyRepeatEnabled = enabled;
}

void WindowImplWin32::requestFocus()
{
    // Windows refuses to bring a window of another thread to the front, so
    // the user is asked to look instead.
    const DWORD thisThread = GetWindowThreadProcessId(handle, nullptr);
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    if (thisThread == foregroundThread)
    {
        SetForegroundWindow(handle);
        return;
    }
    FLASHWINFO info{};
    info.cbSize = sizeof(info);
    info.hwnd = handle;
    info.dwFlags = FLASHW_TRAY;
    info.uCount = 3;
    info.dwTimeout = 0;
    FlashWindowEx(&info);
}

bool WindowImplWin32::hasFocus() const
{
    return GetForegroundWindow() == handle;
}

// 0 is the answer for a handle that is no window (any more).
float WindowImplWin32::getContentScale() const
{
    const UINT dpi = handle ? windowDpi(handle) : 0;
    return dpi ? static_cast<float>(dpi) / defaultDpi : 1.f;
}

void WindowImplWin32::processEvents()
{
    // A window taken over (or that could not be) is pumped by the
    // application that owns it.
    if (previousProcedure || takeoverFailed)
        return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        dispatch(message);
}

bool WindowImplWin32::waitForMessage(std::uint32_t timeoutMilliseconds)
{
    if (previousProcedure || takeoverFailed || !handle)
        return false;
    // The quit message is dispatched (reported) like the others.
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMilliseconds, QS_ALLINPUT) ==
            WAIT_FAILED)
            return false;
        // A timeout, or a message sent from another thread that the peek
        // handles.
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return true;
    }
    dispatch(message);
    return true;
}

void WindowImplWin32::dispatch(const MSG& message)
{
    // A quit message asks the whole program to end; it belongs to no window,
    // so the window being pumped reports it as a request to close.
    if (message.message == WM_QUIT)
    {
        Event event;
        event.type = EventType::Closed;
        pushEvent(event);
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void WindowImplWin32::cleanup()
{
    setMouseCursorVisible(true);
    clipCursor(false);
    trackMouse(TME_CANCEL);
    ReleaseCapture();
}

LRESULT CALLBACK WindowImplWin32::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam)
{
    if (window)
    {
        auto* impl = reinterpret_cast<WindowImplWin32*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (impl)
        {
            impl->processEvent(message, wParam, lParam);
            // Read before the call: the application may destroy the
            // implementation while it handles the message.
            const LONG_PTR previous = impl->previousProcedure;
            if (previous)
                return CallWindowProcW(reinterpret_cast<WNDPROC>(previous), window, message, wParam,
                                       lParam);
        }
    }
    if (message == WM_CLOSE)
        return 0;
    // The low four bits of a system command are the system's own.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

void WindowImplWin32::processEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!handle)
        return;

    switch (message)
    {
    case WM_DESTROY:
        cleanup();
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT)
            SetCursor(shownCursor());
        break;
    case WM_CLOSE:
    {
        Event event;
        event.type = EventType::Closed;
        pushEvent(event);
        break;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && !resizing)
            checkSize();
        if (cursorClipped)
            clipCursor(true);
        break;
    case WM_MOVE:
        if (cursorClipped)
            clipCursor(true);
        break;
    case WM_ENTERSIZEMOVE:
        resizing = true;
        break;
    case WM_EXITSIZEMOVE:
        resizing = false;
        checkSize();
        break;
    case WM_GETMINMAXINFO:
        // No upper limit worth the name on the size the user can drag to.
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam))
        {
            info->ptMaxTrackSize.x = 50000;
            info->ptMaxTrackSize.y = 50000;
        }
        break;
    case WM_DPICHANGED:
        // A taken-over window's application hears of it itself. The
        // suggested rectangle is left to the program: sizes stay in pixels.
        if (ownsMessageLoop())
        {
            Event event;
            event.type = EventType::ContentScaleChanged;
            event.contentScale.scale = static_cast<float>(LOWORD(wParam)) / defaultDpi;
            pushEvent(event);
        }
        break;
    case WM_ACTIVATE:
        if (fullscreen)
            switchFullscreen(LOWORD(wParam) != WA_INACTIVE);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
        if (cursorGrabbed)
            clipCursor(message == WM_SETFOCUS);
        Event event;
        event.type = message == WM_SETFOCUS ? EventType::FocusGained : EventType::FocusLost;
        pushEvent(event);
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        processKey(EventType::KeyPressed, wParam, lParam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        processKey(EventType::KeyReleased, wParam, lParam);
        break;
    case WM_CHAR:
        processCharacter(wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        processMouseMove(wParam, lParam);
        break;
    case WM_MOUSELEAVE:
        if (mouseInside)
        {
            mouseInside = false;
            Event event;
            event.type = EventType::MouseLeft;
            pushEvent(event);
        }
        break;
    case WM_LBUTTONDOWN:
        processMouseButton(EventType::MouseButtonPressed, MouseButton::Left, lParam);
        break;
    case WM_LBUTTONUP:
        processMouseButton(EventType::MouseButtonReleased, MouseButton::Left, lParam);
        break;
    case WM_RBUTTONDOWN:
        processMouseButton(EventType::MouseButtonPressed, MouseButton::Right, lParam);
        break;
    case WM_RBUTTONUP:
        processMouseButton(EventType::MouseButtonReleased, MouseButton::Right, lParam);
        break;
    case WM_MBUTTONDOWN:
        processMouseButton(EventType::MouseButtonPressed, MouseButton::Middle, lParam);
        break;
    case WM_MBUTTONUP:
        processMouseButton(EventType::MouseButtonReleased, MouseButton::Middle, lParam);
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        processMouseButton(message == WM_XBUTTONDOWN ? EventType::MouseButtonPressed
                                                     : EventType::MouseButtonReleased,
                           HIWORD(wParam) == XBUTTON1 ? MouseButton::Extra1 : MouseButton::Extra2,
                           lParam);
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        processWheel(message, wParam, lParam);
        break;
    default:
        break;
    }
}

void WindowImplWin32::switchFullscreen(bool active)
{
    // In the background a fullscreen window gives the desktop its own mode
    // and waits minimised; brought back, it takes its mode again.
    if (active)
    {
        FullscreenMode::resume(this);
        return;
    }
    FullscreenMode::suspend(this);
    ShowWindow(handle, SW_MINIMIZE);
}

void WindowImplWin32::checkSize()
{
    const Vector2u size = getSize();
    if (size == lastSize)
        return;
    lastSize = size;
    Event event;
    event.type = EventType::Resized;
    event.size.width = size.x;
    event.size.height = size.y;
    pushEvent(event);
}

void WindowImplWin32::trackMouse(DWORD flags)
{
    TRACKMOUSEEVENT tracking{};
    tracking.cbSize = sizeof(tracking);
    tracking.dwFlags = flags;
    tracking.hwndTrack = handle;
    tracking.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&tracking);
}

void WindowImplWin32::processKey(EventType type, WPARAM wParam, LPARAM lParam)
{
    if (type == EventType::KeyPressed && !keyRepeatEnabled && (lParam & previouslyDownBit))
        return;
    Event event;
    event.type = type;
    // The modifiers as they are now, not as the message saw them.
    event.key.alt = isKeyDown(VK_MENU);
    event.key.control = isKeyDown(VK_CONTROL);
    event.key.shift = isKeyDown(VK_SHIFT);
    event.key.system = isKeyDown(VK_LWIN) || isKeyDown(VK_RWIN);
    event.key.code = virtualKeyToKey(wParam, lParam);
    event.key.scancode = scancodeOfKeyMessage(wParam, lParam);
    pushEvent(event);
}

void WindowImplWin32::processCharacter(WPARAM wParam, LPARAM lParam)
{
    if (!keyRepeatEnabled && (lParam & previouslyDownBit))
        return;
    Event event;
    event.type = EventType::TextEntered;
    if (wParam >= 0xD800 && wParam <= 0xDBFF)
    {
        // The first half of a character outside the Basic Multilingual Plane.
        pendingSurrogate = static_cast<std::uint16_t>(wParam);
        return;
    }
    if (wParam >= 0xDC00 && wParam <= 0xDFFF)
    {
        // A low surrogate without its high half decodes to nothing: 0.
        event.text.unicode = 0;
        if (pendingSurrogate >= 0xD800 && pendingSurrogate <= 0xDBFF)
            event.text.unicode = (std::uint32_t(pendingSurrogate) - 0xD800) * 1024 +
                                 (std::uint32_t(wParam) - 0xDC00) + 0x10000;
        pendingSurrogate = 0;
    }
    else
    {
        event.text.unicode = static_cast<std::uint32_t>(wParam);
    }
    pushEvent(event);
}

void WindowImplWin32::processMouseMove(WPARAM wParam, LPARAM lParam)
{
    const std::int32_t x = lowSigned(lParam);
    const std::int32_t y = highSigned(lParam);
    RECT area{};
    GetClientRect(handle, &area);

    // Holding the capture while a button is down keeps the movement coming
    // when the cursor leaves the client area.
    if ((wParam & anyMouseButton) == 0)
    {
        if (GetCapture() == handle)
            ReleaseCapture();
    }
    else if (GetCapture() != handle)
    {
        SetCapture(handle);
    }

    const bool inside = area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
    if (inside != mouseInside)
    {
        mouseInside = inside;
        // While inside, the platform reports the cursor leaving with
        // WM_MOUSELEAVE.
        trackMouse(inside ? TME_LEAVE : TME_CANCEL);
        Event event;
        event.type = inside ? EventType::MouseEntered : EventType::MouseLeft;
        pushEvent(event);
    }

    Event event;
    event.type = EventType::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    pushEvent(event);
}

void WindowImplWin32::processMouseButton(EventType type, MouseButton button, LPARAM lParam)
{
    Event event;
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = lowSigned(lParam);
    event.mouseButton.y = highSigned(lParam);
    pushEvent(event);
}

void WindowImplWin32::processWheel(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Wheel messages give the cursor in screen coordinates.
    POINT position{lowSigned(lParam), highSigned(lParam)};
    ScreenToClient(handle, &position);
    const std::int32_t amount = static_cast<std::int16_t>(HIWORD(wParam));

    Event event;
    if (message == WM_MOUSEWHEEL)
    {
        event.type = EventType::MouseWheelStepped;
        event.mouseWheel.delta = amount / wheelNotch;
        event.mouseWheel.x = position.x;
        event.mouseWheel.y = position.y;
        pushEvent(event);
    }

    event.type = EventType::MouseWheelScrolled;
    event.mouseWheelScroll.wheel =
        message == WM_MOUSEWHEEL ? MouseWheel::Vertical : MouseWheel::Horizontal;
    // A tilt to the right reports a positive amount; it scrolls the other way.
    event.mouseWheelScroll.delta = message == WM_MOUSEWHEEL
                                       ? static_cast<float>(amount / double(wheelNotch))
                                       : static_cast<float>(amount / -double(wheelNotch));
    event.mouseWheelScroll.x = position.x;
    event.mouseWheelScroll.y = position.y;
    pushEvent(event);
}

} // namespace priv
} // namespace kx
