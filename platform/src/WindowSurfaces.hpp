// Seam inside the stand-in between the window system (user32 side) and the
// OpenGL side (gdi32/opengl32). The window system implements these; the
// OpenGL side calls them. Nothing outside platform/src includes this.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace standin::priv
{

// Called after a window has received WM_NCDESTROY and before its handle
// becomes invalid, so that per-window state (pixel format, drawing surface)
// can be dropped. Hooks run on the destroying thread, in registration order.
void addWindowDestroyHook(std::function<void(HWND)> hook);

// Puts a finished frame on the virtual desktop in the window's client area.
// `bgra` holds width × height pixels, 4 bytes each (blue, green, red,
// alpha), rows from the bottom up (as glReadPixels returns them). Pixels
// outside the client area are clipped.
void presentClientPixels(HWND window, int width, int height, const std::uint8_t* bgra);

} // namespace standin::priv
