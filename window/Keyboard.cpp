#include <kelmo/window/Keyboard.hpp>

#include "InputImpl.hpp"

namespace kx
{

bool Keyboard::isKeyPressed(Key key)
{
    return priv::InputImpl::isKeyPressed(key);
}

} // namespace kx
