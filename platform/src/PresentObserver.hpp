// Seam between SwapBuffers (gdi32_swap.cpp) and the observers of presented
// frames (present_observer.cpp). Nothing outside platform/src includes this.
#pragma once

#include <windows.h>

#include <cstdint>

namespace standin::priv
{

// Called by SwapBuffers after a frame reached the desktop, outside the
// driver's lock. `bgra` holds width × height pixels of four bytes (blue,
// green, red, alpha; the desktop's layout), rows from the bottom up (as
// glReadPixels returns them).
void framePresented(HWND window, int width, int height, const std::uint8_t* bgra);

} // namespace standin::priv
