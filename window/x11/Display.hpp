#pragma once

#include <X11/Xlib.h>

#include <mutex>

namespace kx::priv::x11
{

// The process's one connection to the X server that DISPLAY names, opened
// on first use (with Xlib's thread support, detectable auto-repeat and the
// locale's input method) and kept until the process ends: every window and
// context of the library shares it. Null, reported once, when no display
// can be reached.
::Display* display();

// The atom of that name, created when the server has none yet.
Atom atom(const char* name);

// The default screen's root window and size.
::Window rootWindow();
int screenWidth();
int screenHeight();

// The locale's input method, or null when there is none (text is then read
// through the keyboard mapping alone).
XIM inputMethod();
// Held around XCreateIC and XDestroyIC: Xlib keeps the input method's
// contexts in one list that it changes without the display's lock, so
// windows made and dropped on several threads at once would corrupt it.
std::mutex& inputContextMutex();

// Whether the window manager announces the extended hints the library uses
// (_NET_SUPPORTED names the atom).
bool windowManagerSupports(const char* atomName);

// Catches the X errors of the requests made while it lives, which Xlib
// would otherwise report by ending the process: the requests are flushed to
// the server on construction and on failed().
class ErrorTrap
{
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether any request since construction failed; the first error's code.
    bool failed();
    int errorCode() const { return code; }

private:
    int code = 0;
};

} // namespace kx::priv::x11
