#pragma once

#include "../InputImpl.hpp"

#include <windows.h>

namespace kx::priv
{

// The left- and right-specific virtual-key code for a key, by which Win32
// reports the key's state; 0 for Key::Unknown and codes out of range.
int virtualKeyOf(Key key);

} // namespace kx::priv
