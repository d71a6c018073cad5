#pragma once

#include <kelmo/window/Keyboard.hpp>

#include <windows.h>

namespace kx::priv
{

// Scan codes of set 1 as Win32 gives them: the code in the low byte, 0xE0 in
// the high byte for a key of the 0xE0 prefix (Right Control is 0xE01D), the
// form MapVirtualKeyW's _EX mappings take and give.

// The physical key of a key message, from the scan code in lParam's bits 16
// to 23 and the extended-key bit 24.
Keyboard::Scancode scancodeOfKeyMessage(WPARAM virtualKey, LPARAM lParam);
// The physical key of a scan code; Unknown for codes without one.
Keyboard::Scancode scancodeOfCode(UINT code);
// The virtual key of a physical key that every layout gives the same one
// (the extended keys, the keypad's, Pause); 0 for the others.
UINT fixedVirtualKeyOf(Keyboard::Scancode scancode);
// The scan code of a physical key; 0 for Unknown and keys without one.
UINT codeOfScancode(Keyboard::Scancode scancode);

} // namespace kx::priv
