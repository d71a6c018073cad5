#pragma once

// Declared as the Windows headers declare their window handle (a pointer to
// an incomplete struct of this name), so kx::WindowHandle and HWND are one
// type wherever both are seen, while these headers need not pull in the
// platform's macros.
struct HWND__;

namespace kx
{

/// \brief The handle of a native window (HWND on Windows).
using WindowHandle = HWND__*;

} // namespace kx
