#pragma once

/// \file
/// The native window handle as the public headers show it.

#include <kelmo/Config.hpp>

#if KELMO_BACKEND_X11
namespace kx
{

/// \brief The handle of a native window: the window backend's own handle.
///
/// On the X11 backend it is the X window's id (`Window` in Xlib); on the
/// Win32 backend (Windows, and Linux over the Win32 stand-in) it is the
/// window's `HWND`. <kelmo/Config.hpp> tells which backend the library has.
using WindowHandle = unsigned long;

} // namespace kx
#else
// Declared as the Windows headers declare their window handle (a pointer to
// an incomplete struct of this name), so kx::WindowHandle and HWND are one
// type wherever both are seen, while these headers need not pull in the
// platform's macros.
struct HWND__;

namespace kx
{

/// \brief The handle of a native window: the window backend's own handle.
///
/// On the Win32 backend (Windows, and Linux over the Win32 stand-in) it is
/// the window's `HWND`; on the X11 backend it is the X window's id (`Window`
/// in Xlib). <kelmo/Config.hpp> tells which backend the library has.
using WindowHandle = HWND__*;

} // namespace kx
#endif
