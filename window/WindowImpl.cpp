#include "WindowImpl.hpp"

#include "JoystickManager.hpp"

namespace kx
{
namespace priv
{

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
