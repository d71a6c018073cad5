#pragma once

#include "../GlContext.hpp"

#include <X11/Xlib.h>

#include <GL/glx.h>

#include <cstdint>

namespace kx::priv
{
class WindowImplX11;

// An OpenGL context over GLX on the shared X connection, drawing into the
// window of a window implementation or into a hidden 1 by 1 window of its
// own. The window's visual is the one of the framebuffer configuration the
// context uses, chosen before the window was made (chooseConfig).
class GlxContext : public GlContext
{
public:
    // On a hidden window of its own, with the default settings.
    explicit GlxContext(GlxContext* shared);
    // On the owner's window, with the requested settings.
    GlxContext(GlxContext* shared, const ContextSettings& requested, const WindowImplX11& owner,
               std::uint32_t bitsPerPixel);
    ~GlxContext() override;

    void swapBuffers() override;
    void setVerticalSync(bool enabled) override;
    bool makeCurrent() override;
    bool hasRenderingContext() const override { return context != nullptr; }

    // The framebuffer configuration closest to the request, whose visual can
    // make a window; null (reported) when the server offers none.
    static GLXFBConfig chooseConfig(std::uint32_t bitsPerPixel, const ContextSettings& requested);
    // The configuration of an existing window's visual; null when none has it.
    static GLXFBConfig configForVisual(VisualID visual);

    // The function of that name when the current context offers it, else
    // null. Only called with the context mutex held.
    static GlFunctionPointer getEntryPoint(const char* name);

private:
    void setUp(GlxContext* shared, GLXFBConfig config, const ContextSettings& requested);
    bool createVersionedContext(GLXContext sharedContext, std::uint32_t requestedFlags);
    void readConfigAttributes(GLXFBConfig config);

    ::Window window = 0;
    bool ownsWindow = false;
    Colormap colormap = 0;
    GLXFBConfig config = nullptr;
    // What GLX draws into: the X window itself, whose visual is the
    // configuration's (a GLXWindow made for it costs Mesa a slower present).
    GLXDrawable drawable = 0;
    GLXContext context = nullptr;
};

} // namespace kx::priv
