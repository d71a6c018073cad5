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
    DEVMODEW settings{};
    settings.dmSize = sizeof(settings);
    settings.dmPelsWidth = mode.width;
    settings.dmPelsHeight = mode.height;
    settings.dmBitsPerPel = mode.bitsPerPixel;
    settings.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    // CDS_FULLSCREEN: a passing change, never written to the registry, which
    // Windows undoes should the program end without giving it back.
    const LONG result = ChangeDisplaySettingsW(&settings, CDS_FULLSCREEN);
    if (result != DISP_CHANGE_SUCCESSFUL)
    {
        err() << "Failed to switch the display to " << mode.width << " x " << mode.height << " at "
              << mode.bitsPerPixel << " bits per pixel for a fullscreen window ("
              << changeFailure(result) << "); it opens as a normal window instead" << std::endl;
        return false;
    }
    currentOwner() = owner;
    return true;
}

void FullscreenMode::leave(const void* owner)
{
    Lock lock(ownerMutex());
    if (!owner || currentOwner() != owner)
        return;
    ChangeDisplaySettingsW(nullptr, 0);
    currentOwner() = nullptr;
}

} // namespace kx::priv
