#include <kelmo/window/Mouse.hpp>

#include "InputImpl.hpp"

#include <kelmo/window/Window.hpp>

namespace kx
{

bool Mouse::isButtonPressed(MouseButton button)
{
    return priv::InputImpl::isMouseButtonPressed(button);
}

Vector2i Mouse::getPosition()
{
    return priv::InputImpl::getMousePosition(WindowHandle());
}

Vector2i Mouse::getPosition(const Window& relativeTo)
{
    return priv::InputImpl::getMousePosition(relativeTo.getSystemHandle());
}

void Mouse::setPosition(const Vector2i& position)
{
    priv::InputImpl::setMousePosition(position, WindowHandle());
}

void Mouse::setPosition(const Vector2i& position, const Window& relativeTo)
{
    if (relativeTo.isOpen())
        priv::InputImpl::setMousePosition(position, relativeTo.getSystemHandle());
}

} // namespace kx
