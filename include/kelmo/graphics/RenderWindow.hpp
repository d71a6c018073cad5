#pragma once

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/Window.hpp>

#include <windows.h>

namespace kx
{

// A window taken over from the application that can be drawn into: its
// views show the client area one world unit per pixel.
class RenderWindow : public Window, public RenderTarget
{
public:
    // Takes over the native window and creates its context.
    explicit RenderWindow(HWND handle, const ContextSettings& settings = ContextSettings());
    ~RenderWindow() override = default;

    // The client size read when the window was set up.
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
