#include <kelmo/graphics/RenderWindow.hpp>

#include "FramebufferReader.hpp"

#include <kelmo/system/Err.hpp>

#include <atomic>
#include <ostream>
#include <string>

namespace kx
{

namespace
{
// One line for the whole process about drawing after close.
std::atomic<bool> closedDrawWarned{false};
} // namespace

RenderWindow::RenderWindow(VideoMode mode, const String& title, std::uint32_t style,
                           const ContextSettings& settings)
{
    // From the constructor body, so that set-up reaches this class's onCreate.
    create(mode, title, style, settings);
}

RenderWindow::RenderWindow(WindowHandle handle, const ContextSettings& settings)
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
    std::string failure;
    const std::vector<std::uint8_t> pixels = priv::readFramebuffer(size, failure);
    if (!failure.empty())
        err() << "Failed to capture the window, " << failure << std::endl;
    else if (!pixels.empty())
        screenshot.create(size.x, size.y, pixels.data());
    return screenshot;
}

void RenderWindow::onCreate()
{
    RenderTarget::initialize();
}

void RenderWindow::onResize()
{
    // The default view takes the new size; the current one keeps its world
    // rectangle, and the next draw recomputes its viewport in pixels.
    const View current = getView();
    RenderTarget::initialize();
    setView(current);
}

bool RenderWindow::activate(bool active)
{
    if (active && !isOpen())
    {
        if (!closedDrawWarned.exchange(true))
            err() << "Drawing into a closed window does nothing: check isOpen() before drawing"
                  << std::endl;
        return false;
    }
    return setActive(active);
}

} // namespace kx
