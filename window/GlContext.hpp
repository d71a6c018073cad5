#pragma once

#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/Export.hpp>
#include <kelmo/window/StandaloneContext.hpp>

#include <cstdint>
#include <memory>
#include <thread>

namespace kx
{
namespace priv
{
class WindowImpl;

// An OpenGL context, and the process-wide machinery around all of them: the
// hidden shared context whose objects every other context shares, one
// internal context per thread, and the record of which context this library
// made current on each thread. Exported, as the graphics module makes its
// own hidden contexts with it.
class KELMO_WINDOW_API GlContext : NonCopyable
{
public:
    // Called by the first live GlResource: creates the shared context and
    // leaves the calling thread's internal context current.
    static void initializeGlobals();
    // Called by the last live GlResource: destroys the shared context and the
    // internal contexts of every thread. Win32 lets only the thread that made
    // a context's window destroy it, so the contexts of other threads are
    // destroyed by those threads, at their next use of the library or when
    // they end.
    static void cleanupGlobals();
    // Called when a thread that had an internal context ends: destroys that
    // context and those a tear-down left for this thread.
    static void releaseThreadContexts();
    // Makes the thread's internal context current if the thread has no
    // current context. Returns whether the thread has a current context;
    // failures print nothing here.
    static bool ensureActiveContext();

    // A context on its own hidden window, sharing with the shared context and
    // current on the calling thread.
    static std::unique_ptr<GlContext> createHidden();
    // A context on the window's native window with the requested settings;
    // warns when the result falls short of them.
    static std::unique_ptr<GlContext> createForWindow(const ContextSettings& settings,
                                                      const WindowImpl& owner,
                                                      std::uint32_t bitsPerPixel);

    static GlFunctionPointer getEntryPoint(const char* name);

    // Whether the calling thread owns a live internal context.
    static bool hasThreadContext();
    // The calling thread's internal context, created (and made current) on
    // first use.
    static GlContext* threadContext();

    // How far a candidate pixel format is from the request; lower is better,
    // 0 is a perfect accelerated match.
    static std::int32_t scorePixelFormat(std::uint32_t bitsPerPixel,
                                         const ContextSettings& requested, std::int32_t colorBits,
                                         std::int32_t depthBits, std::int32_t stencilBits,
                                         std::int32_t antialiasing, bool accelerated);

    virtual ~GlContext();

    virtual void swapBuffers() = 0;
    virtual void setVerticalSync(bool enabled) = 0;
    // Makes the context current on the calling thread through the platform.
    virtual bool makeCurrent() = 0;
    // Gives back the device context and any window of the context's own,
    // keeping the rendering context to share objects with: for a context
    // whose thread ends while other threads still use it.
    virtual void releaseWindow() {}
    // Whether the platform gave the context a rendering context; one without
    // has reported why and can never be made current.
    virtual bool hasRenderingContext() const { return true; }

    // Activating makes this context current on the calling thread;
    // deactivating the current context makes the thread's internal context
    // current instead. A thread is never left without a context.
    bool activate(bool active);

    // Makes the context current and reads back the version and profile the
    // driver really provided.
    void finishSetup();
    // Warns when the obtained attributes fall short of the requested ones, or
    // when the driver is the unaccelerated software implementation.
    void compareWithRequested(const ContextSettings& requested) const;

    const ContextSettings& getSettings() const { return settings; }

protected:
    GlContext() = default;

    // After the driver refused a versioned context: the same version without
    // its flags first, then the next lower version with the flags asked for.
    void nextVersionToTry(std::uint32_t requestedFlags);

    // What the context actually is.
    ContextSettings settings;

private:
    // activate() once the context is not already the current one.
    bool switchCurrent(bool active);

    // The thread that made the context, and so its window.
    const std::thread::id owner = std::this_thread::get_id();
};

} // namespace priv
} // namespace kx
