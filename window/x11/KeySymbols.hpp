#pragma once

#include <kelmo/window/Keyboard.hpp>

#include <X11/Xlib.h>

namespace kx::priv::x11
{

// The key for a key symbol of the active layout; Key::Unknown for symbols
// without one. Letters and digits count in either case or level.
Key keySymbolToKey(KeySym symbol);

// The key symbol that names a key on a US layout, by which its key code is
// found on the active one; NoSymbol for Key::Unknown and codes out of range.
KeySym keyToKeySymbol(Key key);

// The key of a key event: the unshifted symbol of its key code in the active
// layout, or, on the keypad, the digit it carries.
Key keyOfEvent(XKeyEvent& event);

} // namespace kx::priv::x11
