#pragma once

/// \file
/// A window that can be drawn into.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/Window.hpp>

namespace kx
{

/// \brief A window that can be drawn into: its views show the client area one
///        world unit per pixel.
///
/// When the client size changes (setSize, or a Resized event taken by
/// pollEvent or waitEvent), the default view follows the new size; the
/// current view keeps its world rectangle and is applied again for the new
/// size at the next draw.
class KELMO_GRAPHICS_API RenderWindow : public Window, public RenderTarget
{
public:
    /// \brief No window yet: create() makes one (isOpen() is false until then).
    RenderWindow() = default;

    /// \brief Creates a window of its own and its context; see
    ///        Window::create(VideoMode, const String&, std::uint32_t, const ContextSettings&).
    /// \param mode width and height of the client area (and for fullscreen the
    ///        colour depth)
    /// \param title the text of the title bar
    /// \param style a combination of Style flags
    /// \param settings what the OpenGL context should offer
    RenderWindow(VideoMode mode, const String& title, std::uint32_t style = Style::Default,
                 const ContextSettings& settings = ContextSettings());

    /// \brief Takes over the native window and creates its context; see
    ///        Window::create(WindowHandle, const ContextSettings&).
    /// \param handle the application's window; the library never destroys it
    /// \param settings what the OpenGL context should offer
    explicit RenderWindow(WindowHandle handle, const ContextSettings& settings = ContextSettings());
    /// \brief Closes the window (see Window::close).
    ~RenderWindow() override = default;

    /// \brief The client size read at the last set-up or size change.
    /// \return width and height in pixels
    Vector2u getSize() const override;

    /// \brief A screenshot: what has been drawn since the last display() (the
    ///        back buffer).
    ///
    /// Call it before display(), whose swap leaves the back buffer undefined.
    /// Leaves the window's context current. A read-back that fails writes one
    /// line, "Failed to capture the window, ..." followed by why (the driver
    /// refused the read-back, or a framebuffer object or pixel pack buffer of
    /// the program's own is bound in the window's context), and gives an empty
    /// image, never zeros as pixels.
    /// \return an image of getSize() with rows from the top; an empty image when
    ///         the window has no context or the read-back failed
    Image capture();

protected:
    /// \brief Sets both views to the client area.
    void onCreate() override;
    /// \brief The default view follows the new size.
    void onResize() override;
    /// \brief Window::setActive.
    /// \param active true to make the window's context current
    /// \return false on failure
    bool activate(bool active) override;
};

} // namespace kx
