#include <kelmo/window/Keyboard.hpp>

#include "InputImpl.hpp"

namespace kx
{

bool Keyboard::isKeyPressed(Key key)
{
    return priv::InputImpl::isKeyPressed(key);
}

bool Keyboard::isKeyPressed(Scancode scancode)
{
    return scancode != Scancode::Unknown && priv::InputImpl::isKeyPressed(scancode);
}

Key Keyboard::localize(Scancode scancode)
{
    return scancode == Scancode::Unknown ? Key::Unknown : priv::InputImpl::localize(scancode);
}

Keyboard::Scancode Keyboard::delocalize(Key key)
{
    return key == Key::Unknown ? Scancode::Unknown : priv::InputImpl::delocalize(key);
}

String Keyboard::getDescription(Scancode scancode)
{
    return scancode == Scancode::Unknown ? String() : priv::InputImpl::getDescription(scancode);
}

} // namespace kx
