#include "FullscreenMode.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <windows.h>

#include <ostream>

namespace kx::priv
{

namespace
{

Mutex& ownerMutex()
{
    static Mutex mutex;
    return mutex;
}

const void*& currentOwner()
{
    static const void* owner = nullptr;
    return owner;
}

// The owner's mode, and whether the display has it now.
VideoMode& ownerMode()
{
    static VideoMode mode;
    return mode;
}

bool& suspended()
{
    static bool state = false;
    return state;
}

// CDS_FULLSCREEN: a passing change, never written to the registry, which
// Windows undoes should the program end without giving it back.
LONG switchTo(VideoMode mode)
{
    DEVMODEW settings{};
    settings.dmSize = sizeof(settings);
    settings.dmPelsWidth = mode.width;
    settings.dmPelsHeight = mode.height;
    settings.dmBitsPerPel = mode.bitsPerPixel;
    settings.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    return ChangeDisplaySettingsW(&settings, CDS_FULLSCREEN);
}

const char* changeFailure(LONG result)
{
    switch (result)
    {
    case DISP_CHANGE_BADMODE:
        return "the display does not offer that mode";
    case DISP_CHANGE_RESTART:
        return "the computer must restart for that mode";
    case DISP_CHANGE_BADFLAGS:
    case DISP_CHANGE_BADPARAM:
        return "the request was invalid";
    case DISP_CHANGE_NOTUPDATED:
        return "the settings could not be written";
    default:
        return "the display driver failed";
    }
}

} // namespace

bool FullscreenMode::enter(const void* owner, VideoMode mode)
{
    Lock lock(ownerMutex());
    if (currentOwner())
    {
        err() << "Only one fullscreen window is allowed at a time; this one opens as a normal "
                 "window instead"
              << std::endl;
        return false;
    }
    const LONG result = switchTo(mode);
    if (result != DISP_CHANGE_SUCCESSFUL)
    {
        err() << "Failed to switch the display to " << mode.width << " x " << mode.height << " at "
              << mode.bitsPerPixel << " bits per pixel for a fullscreen window ("
              << changeFailure(result) << "); it opens as a normal window instead" << std::endl;
        return false;
    }
    currentOwner() = owner;
    ownerMode() = mode;
    suspended() = false;
    return true;
}

void FullscreenMode::leave(const void* owner)
{
    Lock lock(ownerMutex());
    if (!owner || currentOwner() != owner)
        return;
    if (!suspended())
        ChangeDisplaySettingsW(nullptr, 0);
    currentOwner() = nullptr;
    suspended() = false;
}

void FullscreenMode::suspend(const void* owner)
{
    Lock lock(ownerMutex());
    if (!owner || currentOwner() != owner || suspended())
        return;
    ChangeDisplaySettingsW(nullptr, 0);
    suspended() = true;
}

void FullscreenMode::resume(const void* owner)
{
    Lock lock(ownerMutex());
    if (!owner || currentOwner() != owner || !suspended())
        return;
    // Should the display refuse now, the window stays on the desktop's mode
    // and tries again at its next activation.
    if (switchTo(ownerMode()) == DISP_CHANGE_SUCCESSFUL)
        suspended() = false;
}

} // namespace kx::priv
