// Test control of the stand-in's window system: input as a person gives it,
// the virtual desktop and its captures, and counters of live objects. Tests
// include this; the library never does.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace standin
{

// Input at screen level. Each call updates the key and button state at once
// (GetAsyncKeyState sees it) and queues the event; the window system routes it
// when the owning thread next looks for messages: mouse events to the window
// under the cursor or the capture window, keys to the focus window.
//
// A left press on the caption or a sizing border of a framed window starts the
// default procedure's move or size loop inside the dispatch of that press. The
// loop takes the movements and the release queued after the press, so a test
// on the window's thread gives the press, the movements and the release, and
// then pumps once. A loop that gets no input for a few seconds ends by itself.
enum class MouseButton
{
    Left,
    Right,
    Middle,
    Extra1,
    Extra2
};
void moveMouse(int x, int y);
void pressMouseButton(MouseButton button);
void releaseMouseButton(MouseButton button);
void clickAt(int x, int y, MouseButton button = MouseButton::Left);
// One notch is 120; positive turns away from the user (or tilts right).
void turnWheel(int delta, bool horizontal = false);
// A key by virtual key. scanCode 0 takes the key's usual scan code; a key
// pressed again while down is an auto-repeat.
void pressKey(unsigned virtualKey, unsigned scanCode = 0, bool extended = false);
void releaseKey(unsigned virtualKey, unsigned scanCode = 0, bool extended = false);
// One UTF-16 unit typed as Windows delivers text from an input method
// (VK_PACKET); TranslateMessage turns it into WM_CHAR with that unit.
void typeUnit(wchar_t unit);
// Another application takes the foreground (null), or gives it back to the
// top-level window `window`, as when the user switches with the window
// manager. Queued with the other input: the owning thread hears of it
// (WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE and the focus messages, only
// on a real change) when it next looks for messages.
void switchApplication(HWND window);
// Releases every key and button and forgets pending input.
void resetInput();

// The virtual desktop: 1920 × 1080 at 32 bits per pixel by default. These
// change the display's mode from outside the program, as its own settings
// would: the registry's mode follows, and every top-level window gets a posted
// WM_DISPLAYCHANGE when the mode really changes.
void setDesktopSize(int width, int height);
void setDesktopDepth(int bitsPerPixel);
// The sizes the display offers to EnumDisplaySettingsW and
// ChangeDisplaySettingsW, each at 32, 16 and 8 bits per pixel with refresh
// rate 0. By default (and after an empty list) it offers only the registry
// mode's size, as Wine does on a one-screen X server such as Xvfb; a
// fullscreen test that wants to switch sizes lists more.
void setDisplaySizes(const std::vector<SIZE>& sizes);
// The flags of the last ChangeDisplaySettingsW call that asked for a mode
// (CDS_FULLSCREEN for a temporary one, CDS_UPDATEREGISTRY, ...).
DWORD lastDisplayChangeFlags();
// Pixel of the composed desktop as 0xAABBGGRR.
std::uint32_t desktopPixel(int x, int y);
// Pixel of a window's client area (client coordinates), as on the desktop.
std::uint32_t clientPixel(HWND window, int x, int y);
// All pixels of a window's client area as on the desktop, 0xAABBGGRR, rows
// from the top; the size in *width and *height (0 for a bad handle).
std::vector<std::uint32_t> clientPixels(HWND window, int* width, int* height);
// PNG files of the whole desktop or of one window (frame included).
bool captureDesktop(const std::string& file);
bool captureWindow(HWND window, const std::string& file);

// Sends every visible top-level window the clicks on its close box that a
// person would give, once `seconds` have passed (checked while the owning
// thread looks for messages). With a file name, the desktop is captured to it
// just before.
void closeTopLevelWindowsAfter(double seconds, const std::string& captureFile = "");

// Live objects.
int liveWindows();
int liveDeviceContexts();
int liveIcons();
// GDI bitmaps, device-dependent ones and DIB sections.
int liveBitmaps();
int registeredClasses();
// The colour pixels of an icon as CreateIcon took them (4 bytes a pixel, in
// blue, green, red, alpha order); empty for an unknown icon.
std::vector<std::uint8_t> iconPixels(HICON icon);
// The cursor SetCursor last installed (null when hidden).
HCURSOR currentCursor();
// The window that the last TrackMouseEvent(TME_LEAVE) is watching, or null.
HWND trackedWindow();
// How many times the keyboard has opened a window menu (SC_KEYMENU on a
// window with one) since the process started.
int windowMenuLoops();

struct FlashRecord
{
    int calls = 0;
    DWORD flags = 0;
    UINT count = 0;
    DWORD timeout = 0;
    bool flashing = false;
};
FlashRecord lastFlash(HWND window);

// DPI awareness: what the process asked for (-1 none yet, else the
// PROCESS_DPI_AWARENESS value; SetProcessDPIAware counts as 1, a
// DPI_AWARENESS_CONTEXT as its awareness), whether that was per-monitor v2,
// and results to answer with instead of success (SetProcessDpiAwareness,
// SetProcessDPIAware).
int processDpiAwareness();
bool processPerMonitorAwareV2();
void setDpiAwarenessResult(HRESULT result);
void setDpiAwareResult(BOOL result);
void resetDpiAwareness();

// The display's DPI: the system DPI at start-up (KELMO_STANDIN_DPI, 96
// without it), changed from outside as the display settings would. Every
// per-monitor aware top-level window whose DPI differs gets WM_DPICHANGED
// with the new DPI and its outer rectangle scaled from its top-left corner,
// sent when its thread next looks for messages. The system DPI stays.
void setDisplayDpi(UINT dpi);
UINT systemDpi();

} // namespace standin
