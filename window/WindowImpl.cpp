#include "WindowImpl.hpp"

#include "JoystickManager.hpp"

#include <cmath>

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

void WindowImpl::setJoystickThreshold(float threshold)
{
    joystickThreshold = threshold > 0.0f ? threshold : 0.0f;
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
    processJoystickEvents();
    return popEvent(event);
}

bool WindowImpl::waitEvent(Event& event)
{
    if (pollEvent(event))
        return true;
    while (!popEvent(event))
    {
        if (!waitForMessage(joystickPollMilliseconds))
            return false;
        processJoystickEvents();
    }
    return true;
}

void WindowImpl::processJoystickEvents()
{
    if (!ownsMessageLoop())
        return;
    std::array<JoystickState, Joystick::Count> now;
    JoystickManager::getInstance().updateAndCopyStates(now);
    for (unsigned index = 0; index < Joystick::Count; ++index)
        queueJoystickChanges(index, now[index]);
}

void WindowImpl::queueJoystickChanges(unsigned index, const JoystickState& now)
{
    JoystickState& last = joystickStates[index];
    Event event{};
    if (now.connected && !last.connected)
    {
        event.type = EventType::JoystickConnected;
        event.joystickConnect.joystickId = index;
        pushEvent(event);
    }
    for (unsigned button = 0; button < Joystick::ButtonCount; ++button)
    {
        if (now.buttons[button] == last.buttons[button])
            continue;
        event.type = now.buttons[button] ? EventType::JoystickButtonPressed
                                         : EventType::JoystickButtonReleased;
        event.joystickButton = {index, button};
        pushEvent(event);
        last.buttons[button] = now.buttons[button];
    }
    // A disconnected joystick reads as centred: no movement to report.
    for (unsigned axis = 0; now.connected && axis < Joystick::AxisCount; ++axis)
    {
        // Measured from the last position reported, so slow drifts add up.
        if (!(std::fabs(now.axes[axis] - last.axes[axis]) > joystickThreshold))
            continue;
        event.type = EventType::JoystickMoved;
        event.joystickMove = {index, static_cast<kx::Joystick::Axis>(axis), now.axes[axis]};
        pushEvent(event);
        last.axes[axis] = now.axes[axis];
    }
    if (!now.connected && last.connected)
    {
        event.type = EventType::JoystickDisconnected;
        event.joystickConnect.joystickId = index;
        pushEvent(event);
        last = JoystickState();
    }
    last.connected = now.connected;
}

void WindowImpl::pushEvent(const Event& event)
{
    if (events.size() >= maxQueuedEvents)
        events.pop_front();
    events.push_back(event);
}

} // namespace priv
} // namespace kx
