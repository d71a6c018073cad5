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

// The instance the class was registered with: the class is unregistered
// with the same one, even when GetModuleHandleW failed at either time.
HINSTANCE& registeredInstance()
{
    static HINSTANCE instance = nullptr;
    return instance;
}

bool registerClass(WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Each window gets a device context of its own, which its OpenGL context
    // keeps for the window's life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    registeredInstance() = windowClass.hInstance;
    // No class cursor: the window sets its own (or none) over the client area.
    windowClass.hCursor = nullptr;
    windowClass.lpszClassName = WindowClass::name();
    if (RegisterClassExW(&windowClass))
        return true;
    err() << "Failed to register the window class: " << JoystickImpl::getErrorString(GetLastError())
          << std::endl;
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

void WindowClass::release()
{
    Lock lock(classMutex());
    if (windowCount() > 0 && --windowCount() == 0)
        UnregisterClassW(name(), registeredInstance());
}

} // namespace kx::priv
