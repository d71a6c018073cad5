// The stand-in's window system: the state that user32's areas share. One
// process-wide table of classes, windows and device contexts, one message
// queue per thread, and the screen-level input and desktop state.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace standin::priv
{

struct WindowClass
{
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    bool unicode = false;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool system = false;
    int windows = 0; // live windows of the class
};

// A 32-bit surface: the retained client area of a window. Its pixels are
// laid out as those of a 32-bit DIB (blue, green, red, alpha bytes, read as
// 0xAARRGGBB), the layout OpenGL reads back fastest, so that a presented
// frame reaches the desktop with one copy; they are converted only when a
// picture leaves the stand-in (PNG files, desktopPixel).
struct Surface
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows from the top

    // Keeps what fits of the old pixels and fills the rest; a surface that
    // keeps its size is left untouched.
    void resize(int newWidth, int newHeight, std::uint32_t fill);
    void fill(const RECT& rect, std::uint32_t colour);
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Window
{
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    HWND parent = nullptr;      // null for top-level windows
    std::vector<HWND> children; // z-order, topmost first
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};       // whole window, in the parent's client coordinates (screen for top-level)
    RECT clientRect{}; // client area, same coordinates as rect
    std::wstring text;
    WNDPROC procedure = nullptr;
    bool unicode = false;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    std::vector<std::uint8_t> extra;
    DWORD thread = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HDC ownDc = nullptr;
    bool destroying = false;
    bool destroyed = false;
    bool needsSizeMessages = true;
    bool restoresMaximized = false; // minimised from maximised
    bool needsPaint = false;
    bool needsErase = false;
    // The parts of the client area waiting for WM_PAINT, client coordinates.
    std::vector<RECT> invalidParts;
    bool closeBoxPressed = false;
    int buttonState = 0; // BUTTON control: BST_ flags
    bool buttonTracking = false;
    Surface surface;
    // The last OpenGL frame presented to the client area. It shows above what
    // GDI painted there, until the next frame replaces it.
    Surface glFrame;
    bool hasGlFrame = false;
    // The DPI awareness of the process when the window was made
    // (PROCESS_DPI_AWARENESS), and for a per-monitor aware one the display's
    // DPI last sent to it.
    int dpiAwareness = 0;
    UINT dpi = 96;
};

using WindowPtr = std::shared_ptr<Window>;

// Process-wide lock over the tables. Held only while the tables are read or
// changed, never while a window procedure runs.
std::recursive_mutex& tableLock();

// Windows. find() and the handle checks set ERROR_INVALID_WINDOW_HANDLE for
// a null or destroyed handle.
WindowPtr findWindow(HWND window);
WindowPtr checkedWindow(HWND window);
void addWindow(const WindowPtr& window);
void removeWindow(HWND window);
std::vector<HWND> topLevelWindows(); // z-order, topmost first
void setTopLevelOrder(HWND window, bool top);
void placeTopLevel(HWND window, HWND insertAfter); // as SetWindowPos's hWndInsertAfter
HWND newWindowHandle();
int liveWindowCount();

// Classes.
std::shared_ptr<WindowClass> findClass(const std::wstring& name, HINSTANCE instance);
std::shared_ptr<WindowClass> findClassByAtom(ATOM atom);
void registerSystemClasses();

// Procedures' character sets, so that CallWindowProc converts text.
void noteProcedureCharset(WNDPROC procedure, bool unicode);
bool procedureIsUnicode(WNDPROC procedure, bool fallback);
LRESULT callProcedure(WNDPROC procedure, bool procedureUnicode, bool callerUnicode, HWND window,
                      UINT message, WPARAM wParam, LPARAM lParam);

// Sending and posting.
LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool unicode = true);
void postInputMessage(DWORD thread, const MSG& msg);
bool postToThread(DWORD thread, const MSG& msg);
void wakeThread(DWORD thread);

// Geometry.
RECT frameForStyle(DWORD style, DWORD exStyle);
// The default limits, as the window's WM_GETMINMAXINFO leaves them.
MINMAXINFO askMinMaxInfo(HWND window);
// Sizable or overlapped windows keep to their track sizes.
bool tracksSize(DWORD style);
POINT clientOriginOnScreen(const Window& window);
RECT windowRectOnScreen(const Window& window);
RECT clientRectOnScreen(const Window& window);
bool isVisibleOnScreen(const Window& window);
RECT closeBoxOnScreen(const Window& window);
LRESULT defaultHitTest(const Window& window, POINT screen);
bool applyWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
void sendInitialSize(HWND window);
bool showWindow(HWND window, int command);
// Maximises a window without showing or activating it (WS_MAXIMIZE given at
// creation).
void maximizeHidden(HWND window);
// Moving or sizing by the frame (WM_SYSCOMMAND SC_MOVE, SC_SIZE from the mouse).
void runSizeMoveLoop(HWND window, WPARAM command, LPARAM lParam);

// Focus, activation and capture.
void activateWindow(HWND window, bool byMouse);
// Another application took the foreground from the thread's windows.
void leaveForeground(DWORD thread);
void windowGoingAway(HWND window);
HWND captureWindow();
HWND focusWindowOfThread(DWORD thread);
HWND foregroundWindow();

// Input.
struct RawInput
{
    enum class Kind
    {
        Move,
        Button,
        Wheel,
        Key,
        Foreground // another application's, or back to `window`
    } kind = Kind::Move;
    HWND window = nullptr;
    POINT point{};
    UINT message = 0; // button and wheel messages (client form)
    WPARAM data = 0;  // wheel delta or XBUTTON
    UINT virtualKey = 0;
    UINT scanCode = 0;
    bool extended = false;
    bool up = false;
    bool repeat = false;
    bool altDown = false;
    bool controlDown = false;
    WPARAM keyFlags = 0; // MK_ flags when the event happened
    DWORD time = 0;
};
void queueRawInput(const RawInput& input);
// A window shown under the cursor hears of it as if the cursor had moved.
void noticePointerOver(HWND window);
// Posts WM_MOUSEHOVER to the thread's tracked window once the cursor has
// rested over it for the hover time.
void checkMouseHover(DWORD thread);
// The character a VK_PACKET key message was made for: its lParam's high word
// also carries the message's flags, which may overlap the character's bits.
void notePacketCharacter(const MSG& msg, UINT character);
UINT packetCharacter(const MSG& msg);
bool takeInputMessage(DWORD thread, HWND filter, UINT first, UINT last, bool remove, MSG* msg);
void pressKeyState(UINT virtualKey, bool down);
bool keyIsDown(UINT virtualKey);
// Whether SwapMouseButton has swapped the left and right buttons.
bool mouseButtonsSwapped();
WPARAM mouseKeyFlags();
POINT cursorPosition();
void checkMouseLeave();
void checkMouseLeaveAt(HWND window, LRESULT hit);
bool takeCookedInput(DWORD thread, HWND filter, UINT first, UINT last, bool remove, MSG* msg);
bool hasCookedInput(DWORD thread);
void noteKeyMessage(UINT virtualKey, bool down);
// VK_SHIFT, VK_CONTROL or VK_MENU for a sided modifier; any other key as it is.
UINT genericKey(UINT virtualKey);
std::uint32_t typedScanCode(UINT virtualKey, bool* extended);
void forgetMouseTracking(HWND window);

// Painting and device contexts.
void invalidateWindow(HWND window, bool erase, bool children);
bool takePaintMessage(DWORD thread, HWND filter, UINT first, UINT last, MSG* msg);
void releaseWindowDcs(HWND window);
// 0xAARRGGBB from 0xAABBGGRR and back: the red and blue bytes trade places.
inline std::uint32_t swapRedAndBlue(std::uint32_t pixel)
{
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}
// A system colour as a surface pixel, opaque.
std::uint32_t systemColour(int index);
bool brushColour(HBRUSH brush, std::uint32_t* colour);
void fillClient(HWND window, HBRUSH brush);
void drawText(Surface& surface, const RECT& box, const std::wstring& text, std::uint32_t colour);
void runDestroyHooks(HWND window);

// DPI. The awareness windows made now get (0 while the process chose none);
// the display's DPI now; WM_DPICHANGED sent to the thread's per-monitor aware
// top-level windows whose DPI is not the display's, when it looks for
// messages.
int processAwarenessForWindows();
UINT displayDpi();
// The system DPI as the calling thread sees it: 96 while the process is not
// DPI aware.
UINT systemDpiForCaller();
void deliverDpiChanges(DWORD thread);
// Whether the handle is a live device context.
bool isDeviceContext(HDC dc);

// Desktop.
int desktopWidth();
int desktopHeight();
int desktopDepth();
DWORD currentTime();
void checkCloseAfter(DWORD thread);

// Text conversion between the A and W forms (the stand-in's code page is
// Latin-1: one byte per character).
std::wstring widen(const char* text);
std::string narrow(const std::wstring& text);
std::wstring classNameOf(LPCWSTR name); // handles MAKEINTATOM
std::wstring classNameOf(LPCSTR name);

// Controls.
LRESULT CALLBACK staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace standin::priv
