#include "JoystickManager.hpp"

#include "Backend.hpp"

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
    backend::initializeJoysticks();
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
            entry.state = backend::updateJoystick(i);
            if (!entry.state.connected)
            {
                backend::closeJoystick(i);
                entry.capabilities = JoystickCaps();
                entry.state = JoystickState();
                entry.identification = JoystickIdentification();
            }
        }
        else if (backend::isJoystickConnected(i) && backend::openJoystick(i))
        {
            entry.capabilities = backend::getJoystickCapabilities(i);
            entry.state = backend::updateJoystick(i);
            entry.identification = backend::getJoystickIdentification(i);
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
