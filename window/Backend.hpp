#pragma once

// The seam between the portable window module and the window backend chosen
// at build time (KELMO_WINDOW_BACKEND). Exactly one backend folder defines
// everything declared here, and also:
//   WindowImpl::create (both forms)       windows made or taken over
//   InputImpl (InputImpl.hpp)             the keyboard's and mouse's state
//   VideoMode::getDesktopMode             the desktop's mode
// Portable code reaches the platform through these alone and never includes
// a backend's headers.

#include "Joystick.hpp"

#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/StandaloneContext.hpp>
#include <kelmo/window/VideoMode.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace kx::priv
{
class GlContext;
class WindowImpl;

namespace backend
{

// The fullscreen modes the display offers, in any order and possibly with
// repeats; empty when the query fails.
std::vector<VideoMode> getDisplayModes();

// OpenGL contexts. `shared` is the library's hidden shared context (null
// while that one itself is made); every context shares its objects.

// A context on a hidden window (or surface) of its own, default settings.
std::unique_ptr<GlContext> createContext(GlContext* shared);
// A context on the owner's native window with the requested settings, the
// window's pixels being `bitsPerPixel` deep.
std::unique_ptr<GlContext> createContext(GlContext* shared, const ContextSettings& requested,
                                         const WindowImpl& owner, std::uint32_t bitsPerPixel);
// The OpenGL function of that name, or null when the current context does
// not offer it. Called with the context mutex held.
GlFunctionPointer getGlEntryPoint(const char* name);

// Joysticks, by identifier (0 to Joystick::Count - 1). Called by the
// joystick manager alone, one call at a time.

// Looks for the devices present at start-up.
void initializeJoysticks();
// Whether a device answers for the identifier, cheaply (a cached answer may
// be some time old).
bool isJoystickConnected(unsigned index);
// Opens the identifier's device; false when it cannot be read.
bool openJoystick(unsigned index);
void closeJoystick(unsigned index);
JoystickCaps getJoystickCapabilities(unsigned index);
JoystickIdentification getJoystickIdentification(unsigned index);
// The open device's current state; not connected when it stopped answering.
JoystickState updateJoystick(unsigned index);

} // namespace backend
} // namespace kx::priv
