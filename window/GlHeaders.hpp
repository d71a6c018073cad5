#pragma once

// The one place that includes the system's OpenGL header. On the Win32
// backend <GL/gl.h> needs <windows.h> before it (its calling convention and
// export macros); elsewhere it stands alone.
#include <kelmo/Config.hpp>

#if KELMO_BACKEND_WIN32
#include <windows.h>
#endif

#include <GL/gl.h>
