#include <kelmo/window/Window.hpp>

#include "GlContext.hpp"
#include "WindowImpl.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Sleep.hpp>
#include <kelmo/window/VideoMode.hpp>

#include <atomic>

namespace kx
{

namespace
{
// One line for the whole process about windows asked for with no area.
std::atomic<bool> zeroSizeWarned{false};

void warnAboutZeroSize(VideoMode mode)
{
    if ((mode.width == 0 || mode.height == 0) && !zeroSizeWarned.exchange(true))
        err() << "A window of " << mode.width << " x " << mode.height
              << " pixels was asked for: nothing drawn into it can be seen" << std::endl;
}
} // namespace

Window::Window() : frameTimeLimit(Time::zero), size(0, 0) {}

Window::Window(VideoMode mode, const String& title, std::uint32_t style,
               const ContextSettings& settings)
    : Window()
{
    create(mode, title, style, settings);
}

Window::Window(WindowHandle handle, const ContextSettings& settings) : Window()
{
    create(handle, settings);
}

Window::~Window()
{
    close();
}

void Window::create(VideoMode mode, const String& title, std::uint32_t style,
                    const ContextSettings& settings)
{
    close();
    warnAboutZeroSize(mode);
    impl = priv::WindowImpl::create(mode, title, style, settings);
    if (!impl)
        return;
    // A fullscreen display runs at the mode's depth, a window at the
    // desktop's.
    const bool fullscreen = impl->isFullscreen();
    const std::uint32_t depth = fullscreen ? mode.bitsPerPixel : impl->getDesktopDepth();
    context = priv::GlContext::createForWindow(settings, *impl, depth);
    initialize();
}

void Window::create(WindowHandle handle, const ContextSettings& settings)
{
    close();
    impl.reset(priv::WindowImpl::create(handle));
    context =
        priv::GlContext::createForWindow(settings, *impl, VideoMode::getDesktopMode().bitsPerPixel);
    initialize();
}

void Window::close()
{
    // The context goes first: it lives on the native window's device
    // context, which the implementation gives back.
    context.reset();
    impl.reset();
}

bool Window::isOpen() const
{
    return impl != nullptr;
}

void Window::initialize()
{
    impl->setVisible(true);
    impl->setMouseCursorVisible(true);
    if (setActive(true))
        context->setVerticalSync(false);
    impl->setKeyRepeatEnabled(true);
    frameTimeLimit = Time::zero;
    size = impl->getSize();
    clock.restart();
    if (context)
        setActive(true);
    onCreate();
}

bool Window::setActive(bool active) const
{
    if (!context)
        return false;
    if (context->activate(active))
        return true;
    err() << "Failed to activate the window's context" << std::endl;
    return false;
}

void Window::display()
{
    if (setActive(true))
        context->swapBuffers();
    if (frameTimeLimit != Time::zero)
    {
        // Negative when the frame took longer than the limit: no wait then.
        sleep(Time::fromMicroseconds(frameTimeLimit.toMicroseconds() -
                                     clock.elapsed().toMicroseconds()));
        clock.restart();
    }
}

void Window::setFramerateLimit(unsigned int limit)
{
    frameTimeLimit = limit > 0 ? Time::fromMicroseconds(1000000 / limit) : Time::zero;
}

bool Window::pollEvent(Event& event)
{
    if (!impl || !impl->pollEvent(event))
        return false;
    takeEvent(event);
    return true;
}

bool Window::waitEvent(Event& event)
{
    if (!impl || !impl->waitEvent(event))
        return false;
    takeEvent(event);
    return true;
}

void Window::takeEvent(const Event& event)
{
    if (event.type == EventType::Resized)
    {
        size = Vector2u(event.size.width, event.size.height);
        onResize();
    }
}

WindowHandle Window::getSystemHandle() const
{
    return impl ? impl->getSystemHandle() : WindowHandle();
}

Vector2i Window::getPosition() const
{
    return impl ? impl->getPosition() : Vector2i(0, 0);
}

void Window::setPosition(const Vector2i& position)
{
    if (impl)
        impl->setPosition(position);
}

void Window::setSize(const Vector2u& newSize)
{
    if (!impl)
        return;
    impl->setSize(newSize);
    // What the platform granted, which a minimum track size may have raised.
    size = impl->getSize();
    onResize();
}

void Window::setTitle(const String& title)
{
    if (impl)
        impl->setTitle(title);
}

void Window::setIcon(unsigned int width, unsigned int height, const std::uint8_t* pixels)
{
    if (impl)
        impl->setIcon(width, height, pixels);
}

void Window::setVisible(bool visible)
{
    if (impl)
        impl->setVisible(visible);
}

void Window::setVerticalSyncEnabled(bool enabled)
{
    if (setActive(true))
        context->setVerticalSync(enabled);
}

void Window::setKeyRepeatEnabled(bool enabled)
{
    if (impl)
        impl->setKeyRepeatEnabled(enabled);
}

void Window::setJoystickThreshold(float threshold)
{
    if (impl)
        impl->setJoystickThreshold(threshold);
}

void Window::setMouseCursorVisible(bool visible)
{
    if (impl)
        impl->setMouseCursorVisible(visible);
}

void Window::setMouseCursor(const Cursor& cursor)
{
    if (impl)
        impl->setMouseCursor(cursor.impl);
}

void Window::setMouseCursorGrabbed(bool grabbed)
{
    if (impl)
        impl->setMouseCursorGrabbed(grabbed);
}

void Window::requestFocus()
{
    if (impl)
        impl->requestFocus();
}

float Window::getContentScale() const
{
    return impl ? impl->getContentScale() : 1.f;
}

bool Window::hasFocus() const
{
    return impl && impl->hasFocus();
}

} // namespace kx
