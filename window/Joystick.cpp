#include <kelmo/window/Joystick.hpp>

#include "JoystickManager.hpp"

namespace kx
{

namespace
{

static_assert(Joystick::Count == priv::Joystick::Count &&
                  Joystick::ButtonCount == priv::Joystick::ButtonCount &&
                  Joystick::AxisCount == priv::Joystick::AxisCount,
              "the public limits are those of the joystick layer");

priv::JoystickManager& manager()
{
    return priv::JoystickManager::getInstance();
}

unsigned axisIndex(Joystick::Axis axis)
{
    return static_cast<unsigned>(axis);
}

} // namespace

bool Joystick::isConnected(unsigned int joystick)
{
    return manager().getState(joystick).connected;
}

unsigned int Joystick::getButtonCount(unsigned int joystick)
{
    return manager().getCapabilities(joystick).buttonCount;
}

bool Joystick::hasAxis(unsigned int joystick, Axis axis)
{
    return axisIndex(axis) < AxisCount && manager().getCapabilities(joystick).axes[axisIndex(axis)];
}

bool Joystick::isButtonPressed(unsigned int joystick, unsigned int button)
{
    return button < ButtonCount && manager().getState(joystick).buttons[button];
}

float Joystick::getAxisPosition(unsigned int joystick, Axis axis)
{
    return axisIndex(axis) < AxisCount ? manager().getState(joystick).axes[axisIndex(axis)] : 0.f;
}

Joystick::Identification Joystick::getIdentification(unsigned int joystick)
{
    const priv::JoystickIdentification& found = manager().getIdentification(joystick);
    Identification identification;
    identification.name = found.name;
    identification.vendorId = found.vendorId;
    identification.productId = found.productId;
    return identification;
}

void Joystick::update()
{
    manager().update();
}

} // namespace kx
