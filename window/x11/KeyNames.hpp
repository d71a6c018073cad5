#pragma once

#include <kelmo/system/String.hpp>

#include <X11/Xlib.h>

namespace kx::priv::x11
{

// A key's name for the user from its key symbol in the active group: the
// character it types (a letter as a capital), "Keypad" and the character
// for the keypad's keys (`keypadSymbol`, the symbol with Num Lock on), an
// English word for the others ("Enter", "Left Shift"), the symbol's own name
// for symbols without one; empty for NoSymbol.
String keySymbolName(KeySym symbol, KeySym keypadSymbol);

} // namespace kx::priv::x11
