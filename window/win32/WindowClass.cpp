#include "WindowClass.hpp"

#include "JoystickImpl.hpp" // its getErrorString gives the system's text for any error code

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <ostream>

namespace kx::priv
{

namespace
{

// Windows can be created on several threads; the count is shared.
Mutex& classMutex()
{
    static Mutex mutex;
    return mutex;
}

unsigned& windowCount()
{
    static unsigned count = 0;
    return count;
}

// The module the class was registered for, which unregistering must name.
HINSTANCE& registeredInstance()
{
    static HINSTANCE instance = nullptr;
    return instance;
}

void reportRegistrationFailure()
{
    err() << "Failed to register the window class: " << JoystickImpl::getErrorString(GetLastError())
          << std::endl;
}

bool registerClass(WNDPROC procedure)
{
    // Without the module, the class would be registered for one that
    // unregistering could not name.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!instance)
    {
        reportRegistrationFailure();
        return false;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Each window gets a device context of its own, which its OpenGL context
    // keeps for the window's life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // No class cursor: the window sets its own (or none) over the client area.
    windowClass.hCursor = nullptr;
    windowClass.lpszClassName = WindowClass::name();
    if (RegisterClassExW(&windowClass))
    {
        registeredInstance() = instance;
        return true;
    }
    reportRegistrationFailure();
    return false;
}

} // namespace

const wchar_t* WindowClass::name()
{
    return L"KelmoWindow";
}

bool WindowClass::acquire(WNDPROC procedure)
{
    Lock lock(classMutex());
    if (windowCount() == 0 && !registerClass(procedure))
        return false;
    ++windowCount();
    return true;
}

HINSTANCE WindowClass::instance()
{
    Lock lock(classMutex());
    return registeredInstance();
}

void WindowClass::release()
{
    Lock lock(classMutex());
    if (windowCount() == 0 || --windowCount() > 0)
        return;
    if (!UnregisterClassW(name(), registeredInstance()))
        err() << "Failed to unregister the window class: "
              << JoystickImpl::getErrorString(GetLastError()) << std::endl;
}

} // namespace kx::priv
