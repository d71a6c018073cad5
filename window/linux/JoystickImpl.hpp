#pragma once

#include "../Joystick.hpp"
#include "EvdevJoystick.hpp"

namespace kx::priv
{

// One game controller of the Linux event interface (/dev/input/event*),
// behind the same calls as on the other systems.
class JoystickImpl
{
public:
    // Looks at the event devices once.
    static void initialize();
    // Whether a joystick holds the identifier; cheap unless a device node
    // appeared, disappeared or changed since the last call.
    static bool isConnected(unsigned index);

    bool open(unsigned index);
    void close();
    JoystickCaps getCapabilities() const { return joystick.getCapabilities(); }
    JoystickIdentification getIdentification() const { return joystick.getIdentification(); }
    // The device's current state; not connected once it is unplugged.
    JoystickState update();

private:
    unsigned index = 0;
    EvdevJoystick joystick;
};

} // namespace kx::priv
