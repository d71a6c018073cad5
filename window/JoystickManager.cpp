#include "JoystickManager.hpp"

#include <kelmo/system/Lock.hpp>

namespace kx::priv
{

JoystickManager& JoystickManager::getInstance()
{
    static JoystickManager instance;
    return instance;
}

JoystickManager::JoystickManager()
{
    JoystickImpl::initialize();
}

// A connected joystick is polled at every update; the connection cache is
// asked only about the others, so a missing device costs little.
void JoystickManager::update()
{
    Lock lock(mutex);
    for (unsigned i = 0; i < Joystick::Count; ++i)
    {
        Item& entry = joysticks[i];
        if (entry.state.connected)
        {
            entry.state = entry.joystick.update();
            if (!entry.state.connected)
            {
                entry.joystick.close();
                entry.capabilities = JoystickCaps();
                entry.state = JoystickState();
                entry.identification = JoystickIdentification();
            }
        }
        else if (JoystickImpl::isConnected(i) && entry.joystick.open(i))
        {
            entry.capabilities = entry.joystick.getCapabilities();
            entry.state = entry.joystick.update();
            entry.identification = entry.joystick.getIdentification();
        }
    }
}

void JoystickManager::updateAndCopyStates(std::array<JoystickState, Joystick::Count>& states)
{
    Lock lock(mutex);
    update();
    for (unsigned index = 0; index < Joystick::Count; ++index)
        states[index] = joysticks[index].state;
}

const JoystickManager::Item& JoystickManager::item(unsigned index) const
{
    static const Item disconnected;
    return index < Joystick::Count ? joysticks[index] : disconnected;
}

const JoystickState& JoystickManager::getState(unsigned index) const
{
    return item(index).state;
}

const JoystickCaps& JoystickManager::getCapabilities(unsigned index) const
{
    return item(index).capabilities;
}

const JoystickIdentification& JoystickManager::getIdentification(unsigned index) const
{
    return item(index).identification;
}

} // namespace kx::priv
