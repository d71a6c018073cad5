// Seam inside the X11 presenter between its windows (x11_presenter.cpp) and
// the translation of X input into the stand-in's injected input
// (x11_input.cpp, x11_keymap.cpp). Nothing outside these files includes it.
#pragma once

#include <windows.h>

#include <X11/Xlib.h>

namespace standin::priv::x11
{

// A key as Win32 input names it; virtualKey 0 with a unit: text without a key
// of the stand-in's layout, typed as an input method types it.
struct KeyInput
{
    unsigned virtualKey = 0;
    unsigned scanCode = 0;
    bool extended = false;
    wchar_t unit = 0;
};

KeyInput translateKey(XKeyEvent& event);

// Pointer, key and crossing events of the X window that shows a
// stand-in window whose frame's top-left corner is at `frameOrigin` on the
// stand-in's screen, given as that window's input.
void deliverInput(XEvent& event, POINT frameOrigin);

// Lets go of every key pressed through the X display, as when the window
// loses the keyboard and no key-up follows.
void releaseHeldKeys();

} // namespace standin::priv::x11
