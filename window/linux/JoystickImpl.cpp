#include "JoystickImpl.hpp"
#include "JoystickDevices.hpp"

namespace kx::priv
{

void JoystickImpl::initialize()
{
    JoystickDevices::getInstance().isConnected(0);
}

bool JoystickImpl::isConnected(unsigned index)
{
    return JoystickDevices::getInstance().isConnected(index);
}

bool JoystickImpl::open(unsigned joystickIndex)
{
    index = joystickIndex;
    joystick = EvdevJoystick();
    if (joystick.open(JoystickDevices::getInstance().take(index)))
        return true;
    JoystickDevices::getInstance().release(index);
    return false;
}

void JoystickImpl::close()
{
    joystick = EvdevJoystick();
    JoystickDevices::getInstance().release(index);
}

JoystickState JoystickImpl::update()
{
    return joystick.update();
}

} // namespace kx::priv
