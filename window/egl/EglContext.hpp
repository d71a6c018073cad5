#pragma once

#include "../GlContext.hpp"

#include <EGL/egl.h>

#include <cstdint>

namespace kx::priv
{
class WindowImplX11;

// An OpenGL context over EGL on the shared X connection, drawing into the
// window of a window implementation or into a hidden 1 by 1 window of its
// own, through a window surface of the configuration whose visual the
// window was made with.
class EglContext : public GlContext
{
public:
    // On a hidden window of its own, with the default settings.
    explicit EglContext(EglContext* shared);
    // On the owner's window, with the requested settings.
    EglContext(EglContext* shared, const ContextSettings& requested, const WindowImplX11& owner,
               std::uint32_t bitsPerPixel);
    ~EglContext() override;

    void swapBuffers() override;
    void setVerticalSync(bool enabled) override;
    bool makeCurrent() override;
    bool hasRenderingContext() const override { return context != EGL_NO_CONTEXT; }

    // The display EGL reaches the X connection through, initialised once;
    // EGL_NO_DISPLAY (reported) without one.
    static EGLDisplay display();
    // The configuration closest to the request that draws into windows of a
    // visual of its own; null (reported) when EGL offers none.
    static EGLConfig chooseConfig(std::uint32_t bitsPerPixel, const ContextSettings& requested);
    // The configuration of an existing window's visual; null when none has it.
    static EGLConfig configForVisual(unsigned long visual);

    // The function of that name when the current context offers it, else
    // null. Only called with the context mutex held.
    static GlFunctionPointer getEntryPoint(const char* name);

private:
    void setUp(EglContext* shared, EGLConfig config, unsigned long window,
               const ContextSettings& requested);
    bool createVersionedContext(EGLContext sharedContext, std::uint32_t requestedFlags);
    void readConfigAttributes(EGLConfig config);

    unsigned long hiddenWindow = 0;
    unsigned long colormap = 0;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

} // namespace kx::priv
