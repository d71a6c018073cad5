#pragma once

#include <kelmo/window/StandaloneContext.hpp>

namespace kx::priv::x11
{

// The context API's address of a name (glXGetProcAddress, eglGetProcAddress),
// which answers for any name, offered or not.
using AddressLookup = GlFunctionPointer (*)(const char* name);

// The function of that name when the current context (`contextCurrent`)
// offers it: a function the library knows is given only when the context's
// version or one of its extensions brings it; any other name is answered by
// libGL's own exports (null when it has none).
GlFunctionPointer offeredFunction(const char* name, AddressLookup lookUp, bool contextCurrent);

} // namespace kx::priv::x11
