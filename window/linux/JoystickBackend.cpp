// The window module's joysticks (Backend.hpp) on Linux: one event device
// (/dev/input/event*) behind each identifier.
#include "../Backend.hpp"

#include "JoystickImpl.hpp"

namespace kx::priv::backend
{
namespace
{
// Used by the joystick manager alone, one call at a time.
JoystickImpl joysticks[Joystick::Count];
} // namespace

void initializeJoysticks()
{
    JoystickImpl::initialize();
}

bool isJoystickConnected(unsigned index)
{
    return JoystickImpl::isConnected(index);
}

bool openJoystick(unsigned index)
{
    return index < Joystick::Count && joysticks[index].open(index);
}

void closeJoystick(unsigned index)
{
    if (index < Joystick::Count)
        joysticks[index].close();
}

JoystickCaps getJoystickCapabilities(unsigned index)
{
    return index < Joystick::Count ? joysticks[index].getCapabilities() : JoystickCaps();
}

JoystickIdentification getJoystickIdentification(unsigned index)
{
    return index < Joystick::Count ? joysticks[index].getIdentification()
                                   : JoystickIdentification();
}

JoystickState updateJoystick(unsigned index)
{
    return index < Joystick::Count ? joysticks[index].update() : JoystickState();
}

} // namespace kx::priv::backend
