#pragma once

#include <kelmo/window/Keyboard.hpp>

namespace kx::priv::x11
{

// The physical keys of X key codes. On the servers with the kernel's input
// codes (Xorg with evdev or libinput, Xvfb, Xwayland) a key code is the
// Linux code plus 8; the server's XKB key names ("AC01" for the key right of
// Caps Lock), where it gives them, name the keys of the other servers.

// The physical key of a key code; Unknown for codes without one.
Keyboard::Scancode scancodeOfKeyCode(unsigned keyCode);
// The key code of a physical key; 0 for Unknown and keys the server lacks.
unsigned keyCodeOfScancode(Keyboard::Scancode scancode);
// Has the next lookup ask the server's key names again (its keyboard
// mapping changed, key codes perhaps with it).
void forgetKeyCodes();

} // namespace kx::priv::x11
