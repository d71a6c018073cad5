#include <kelmo/graphics/RenderWindow.hpp>

#include "FramebufferReader.hpp"

namespace kx
{

RenderWindow::RenderWindow(HWND handle, const ContextSettings& settings)
{
    // From the constructor body, so that set-up reaches this class's onCreate.
    create(handle, settings);
}

Vector2u RenderWindow::getSize() const
{
    return Window::getSize();
}

Image RenderWindow::capture()
{
    Image screenshot;
    if (!activate(true))
        return screenshot;
    const Vector2u size = getSize();
    const std::vector<std::uint8_t> pixels = priv::readFramebuffer(size);
    if (!pixels.empty())
        screenshot.create(size.x, size.y, pixels.data());
    return screenshot;
}

void RenderWindow::onCreate()
{
    RenderTarget::initialize();
}

void RenderWindow::onResize()
{
    // Same world rectangle; the next draw recomputes the viewport in pixels.
    setView(getView());
}

bool RenderWindow::activate(bool active)
{
    return setActive(active);
}

} // namespace kx
