#include "WindowImpl.hpp"

#include "JoystickManager.hpp"
#include "win32/WindowImplWin32.hpp"

namespace kx
{
namespace priv
{

WindowImpl* WindowImpl::create(HWND handle)
{
    return new WindowImplWin32(handle);
}

std::unique_ptr<WindowImpl> WindowImpl::create(VideoMode mode, const String& title,
                                               std::uint32_t style)
{
    auto impl = std::make_unique<WindowImplWin32>(mode, title, style);
    if (!impl->getSystemHandle())
        return nullptr;
    return impl;
}

WindowImpl::WindowImpl()
{
    // Every new window polls the joysticks once and keeps what it saw.
    JoystickManager::getInstance().updateAndCopyStates(joystickStates);
}

const JoystickState& WindowImpl::getJoystickState(unsigned index) const
{
    static const JoystickState disconnected;
    return index < Joystick::Count ? joystickStates[index] : disconnected;
}

bool WindowImpl::popEvent(Event& event)
{
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

bool WindowImpl::pollEvent(Event& event)
{
    processEvents();
    return popEvent(event);
}

bool WindowImpl::waitEvent(Event& event)
{
    if (pollEvent(event))
        return true;
    while (!popEvent(event))
        if (!waitForMessage())
            return false;
    return true;
}

void WindowImpl::pushEvent(const Event& event)
{
    if (events.size() >= maxQueuedEvents)
        events.pop_front();
    events.push_back(event);
}

} // namespace priv
} // namespace kx
