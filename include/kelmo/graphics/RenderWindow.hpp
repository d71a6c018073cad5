#pragma once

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
class RenderWindow : public Window, public RenderTarget
{
public:
    /// \brief Creates a window of its own and its context; see
    ///        Window::create(VideoMode, const String&, std::uint32_t, const ContextSettings&).
    RenderWindow(VideoMode mode, const String& title, std::uint32_t style = Style::Default,
                 const ContextSettings& settings = ContextSettings());

    /// \brief Takes over the native window and creates its context; see
    ///        Window::create(WindowHandle, const ContextSettings&).
    explicit RenderWindow(WindowHandle handle, const ContextSettings& settings = ContextSettings());
    ~RenderWindow() override = default;

    /// \brief The client size read at the last set-up or size change.
    Vector2u getSize() const override;

    /// \brief A screenshot: what has been drawn since the last display() (the
    /// back buffer), as an image of getSize() with rows from the top.
    ///
    /// Call it before display(), whose swap leaves the back buffer undefined.
    /// Leaves the window's context current; an empty image when it has none.
    Image capture();

protected:
    void onCreate() override;
    void onResize() override;
    bool activate(bool active) override;
};

} // namespace kx
