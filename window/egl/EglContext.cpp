/*
 * Builds OpenGL contexts on the X connection through EGL and picks the configurations whose
 * visuals X11 windows are made with. Both constructors settle on a configuration and a window;
 * setUp then makes the surface and the context, trying versions downwards. The display is opened
 * once and shared by all of them, while the bound API belongs to each thread, so OpenGL is bound
 * before contexts are created or made current. A failed step leaves the context at EGL_NO_CONTEXT,
 * which the drawing methods test for. The x11 functions at the end pair a configuration with its
 * visual, the form in which a window returns it to the second constructor.
 */
#include "EglContext.hpp"

#include "../x11/ContextConfig.hpp"
#include "../x11/Display.hpp"
#include "../x11/GlEntryPoints.hpp"
#include "../x11/WindowImplX11.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/window/VideoMode.hpp>

#include <EGL/eglext.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <ostream>
#include <vector>

namespace kx::priv
{
namespace
{
// Shared by all contexts and atomic, since contexts on several threads may find out at the same
// moment.
std::atomic<bool> verticalSyncUnsupportedReported{false};

// The API that contexts are made and made current for is each thread's own
// (OpenGL ES until told otherwise).
void bindOpenGlOnThisThread()
{
    // Set only on success, so a failed bind is tried again at the thread's next call.
    thread_local bool bound = false;
    if (!bound)
        bound = eglBindAPI(EGL_OPENGL_API) == EGL_TRUE;
}

// A failed query leaves the 0, which callers read as "none": no visual, no samples, no depth bits.
int attributeOf(EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(EglContext::display(), config, attribute, &value);
    return value;
}

// Matches whole names in a space-separated list. Looking for EGL_KHR_create_context, a hit inside
// EGL_KHR_create_context_no_error is followed by '_', so the search goes on. A null list holds
// nothing.
bool listNames(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* found = list ? std::strstr(list, name) : nullptr; found != nullptr;
         found = std::strstr(found + 1, name))
        if ((found == list || found[-1] == ' ') && (found[length] == ' ' || found[length] == '\0'))
            return true;
    return false;
}

// A visual deeper than the screen's own carries an alpha channel that a
// compositing manager would show as translucency.
bool makesOpaqueWindows(EGLConfig config)
{
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(attributeOf(config, EGL_NATIVE_VISUAL_ID));
    // Visual 0 means the configuration has no X visual, so no window could be made for it.
    if (wanted.visualid == 0)
        return false;
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(x11::display(), VisualIDMask, &wanted, &count);
    if (visual == nullptr)
        return false;
    // On a screen of depth 24, a visual of depth 24 passes and one of depth 32 is refused.
    const bool opaque =
        visual->depth <= DefaultDepth(x11::display(), DefaultScreen(x11::display()));
    XFree(visual);
    return opaque;
}

EGLDisplay openDisplay()
{
    ::Display* connection = x11::display();
    if (connection == nullptr)
        return EGL_NO_DISPLAY;
    EGLDisplay opened = EGL_NO_DISPLAY;
    // Asked without a display, this lists the client extensions; it is null where EGL has none to
    // list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Both tests are needed: eglGetProcAddress may return an address for a function that is not
    // supported. eglGetDisplay, the fallback, has to work out by itself that the pointer is an X
    // connection.
    if (listNames(clientExtensions, "EGL_EXT_platform_x11") && getPlatformDisplay != nullptr)
        opened = getPlatformDisplay(EGL_PLATFORM_X11_EXT, connection, nullptr);
    else
        opened = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(connection));
    if (opened == EGL_NO_DISPLAY || eglInitialize(opened, nullptr, nullptr) == EGL_FALSE)
    {
        err() << "Failed to initialise EGL on the X display" << std::endl;
        return EGL_NO_DISPLAY;
    }
    return opened;
}

// A 1 by 1 window that is never mapped, with the configuration's visual.
unsigned long createHiddenWindow(EGLConfig config, unsigned long& colormap)
{
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(attributeOf(config, EGL_NATIVE_VISUAL_ID));
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(x11::display(), VisualIDMask, &wanted, &count);
    if (visual == nullptr)
        return 0;
    // A window whose visual differs from its parent's needs a colormap of that visual. It is
    // stored through the reference at once, so the destructor frees it whatever happens next.
    colormap = XCreateColormap(x11::display(), x11::rootWindow(), visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    // Without a border pixel the window would take its parent's border pixmap, and X refuses that
    // with BadMatch when the depths differ.
    attributes.border_pixel = 0;
    const ::Window window =
        XCreateWindow(x11::display(), x11::rootWindow(), 0, 0, 1, 1, 0, visual->depth, InputOutput,
                      visual->visual, CWColormap | CWBorderPixel, &attributes);
    XFree(visual);
    return window;
}

GlFunctionPointer eglAddress(const char* name)
{
    return reinterpret_cast<GlFunctionPointer>(eglGetProcAddress(name));
}

// A null configuration gives visual 0, so a caller can pass on a failed choice without testing it
// first.
x11::ContextConfig withVisual(EGLConfig config)
{
    x11::ContextConfig chosen;
    chosen.handle = config;
    chosen.visual = config ? static_cast<VisualID>(attributeOf(config, EGL_NATIVE_VISUAL_ID)) : 0;
    return chosen;
}
} // namespace

EGLDisplay EglContext::display()
{
    // Initialised once, even with several threads calling. A failure is kept too: later calls get
    // EGL_NO_DISPLAY without another attempt or message.
    static const EGLDisplay opened = openDisplay();
    return opened;
}

EGLConfig EglContext::chooseConfig(std::uint32_t bitsPerPixel, const ContextSettings& requested)
{
    if (display() == EGL_NO_DISPLAY)
        return nullptr;
    // OpenGL has to be named here, because EGL_RENDERABLE_TYPE selects OpenGL ES by default.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT,        EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,   EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER,
                             EGL_NONE};
    EGLint count = 0;
    // With a null array the call only counts the matches; the second call fills the list. If none
    // match, the list stays empty and the result is null.
    eglChooseConfig(display(), wanted, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    if (count > 0)
        eglChooseConfig(display(), wanted, configs.data(), count, &count);
    if (bitsPerPixel == 0)
        bitsPerPixel = 32;
    EGLConfig best = nullptr;
    std::int32_t bestScore = INT_MAX;
    for (EGLConfig candidate : configs)
    {
        if (!makesOpaqueWindows(candidate))
            continue;
        // Alpha counts towards the depth: 8 bits in each of the four channels make 32, and 24
        // without alpha.
        const int color =
            attributeOf(candidate, EGL_RED_SIZE) + attributeOf(candidate, EGL_GREEN_SIZE) +
            attributeOf(candidate, EGL_BLUE_SIZE) + attributeOf(candidate, EGL_ALPHA_SIZE);
        const int samples =
            attributeOf(candidate, EGL_SAMPLE_BUFFERS) ? attributeOf(candidate, EGL_SAMPLES) : 0;
        const bool accelerated = attributeOf(candidate, EGL_CONFIG_CAVEAT) != EGL_SLOW_CONFIG;
        const std::int32_t score =
            scorePixelFormat(bitsPerPixel, requested, color, attributeOf(candidate, EGL_DEPTH_SIZE),
                             attributeOf(candidate, EGL_STENCIL_SIZE), samples, accelerated);
        // The lowest score wins and the earlier candidate keeps a tie. The null test accepts the
        // first candidate whatever its score.
        if (best == nullptr || score < bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    if (best == nullptr)
        err() << "Failed to find an EGL configuration for a window" << std::endl;
    return best;
}

// The visual is already fixed by the window, so nothing is scored and translucent visuals are not
// left out; the first match is taken.
EGLConfig EglContext::configForVisual(unsigned long visual)
{
    if (display() == EGL_NO_DISPLAY)
        return nullptr;
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_NONE};
    EGLint count = 0;
    eglChooseConfig(display(), wanted, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    if (count > 0)
        eglChooseConfig(display(), wanted, configs.data(), count, &count);
    // EGL does not select by the visual: the list is searched.
    for (EGLConfig candidate : configs)
        if (static_cast<unsigned long>(attributeOf(candidate, EGL_NATIVE_VISUAL_ID)) == visual)
            return candidate;
    return nullptr;
}

EglContext::EglContext(EglContext* shared)
{
    if (display() == EGL_NO_DISPLAY)
        return;
    const EGLConfig chosen =
        chooseConfig(VideoMode::getDesktopMode().bitsPerPixel, ContextSettings());
    if (chosen == nullptr)
        return;
    // Kept in members before setUp runs, so the destructor releases the window and colormap even
    // if the context fails.
    hiddenWindow = createHiddenWindow(chosen, colormap);
    if (hiddenWindow == 0)
    {
        err() << "Failed to create the hidden window of an OpenGL context" << std::endl;
        return;
    }
    setUp(shared, chosen, hiddenWindow, ContextSettings());
}

// The pixel depth goes unused: the window's visual has already decided the configuration, and a
// surface of another one would not match the window.
EglContext::EglContext(EglContext* shared, const ContextSettings& requested,
                       const WindowImplX11& owner, std::uint32_t)
{
    if (owner.getSystemHandle() == 0 || display() == EGL_NO_DISPLAY)
        return;
    const auto chosen = static_cast<EGLConfig>(owner.getContextConfig().handle);
    if (chosen == nullptr)
    {
        err() << "Failed to create an OpenGL context: the window's visual has no EGL "
                 "configuration"
              << std::endl;
        return;
    }
    setUp(shared, chosen, owner.getSystemHandle(), requested);
}

EglContext::~EglContext()
{
    // eglGetCurrentContext answers for the API bound on this thread, so OpenGL must be bound
    // before the comparison below.
    bindOpenGlOnThisThread();
    if (context != EGL_NO_CONTEXT)
    {
        // EGL only marks a current context for deletion, so it is released from this thread first.
        if (eglGetCurrentContext() == context)
            eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display(), context);
    }
    // The surface draws into the window and therefore goes before it.
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display(), surface);
    if (hiddenWindow != 0)
        XDestroyWindow(x11::display(), hiddenWindow);
    if (colormap != 0)
        XFreeColormap(x11::display(), colormap);
    // Xlib queues the requests above; the flush sends them now rather than with some later
    // request.
    if (x11::display() != nullptr)
        XFlush(x11::display());
}

void EglContext::setUp(EglContext* shared, EGLConfig chosen, unsigned long window,
                       const ContextSettings& requested)
{
    // Copied before any attempt, since createVersionedContext takes the version and flags from
    // settings and they change from try to try.
    settings = requested;
    config = chosen;
    // Objects made in a context that shares with nothing would not show in
    // the others: without the shared context no further context is made.
    if (shared != nullptr && shared->context == EGL_NO_CONTEXT)
    {
        err() << "Failed to create an OpenGL context: the shared context could not be created"
              << std::endl;
        return;
    }
    // Replaces the requested depth, stencil and antialiasing values by those of the configuration,
    // which may differ from the request.
    readConfigAttributes(chosen);
    surface = eglCreateWindowSurface(display(), chosen, static_cast<EGLNativeWindowType>(window),
                                     nullptr);
    if (surface == EGL_NO_SURFACE)
    {
        err() << "Failed to create an OpenGL context for this window" << std::endl;
        return;
    }
    const EGLContext sharedContext = shared != nullptr ? shared->context : EGL_NO_CONTEXT;
    bindOpenGlOnThisThread();
    if (createVersionedContext(sharedContext, requested.contextFlags))
        return;
    // Without an attribute list the driver picks the version, so settings go back to 1.1 and the
    // default flags instead of keeping the last values tried.
    settings.majorVersion = 1;
    settings.minorVersion = 1;
    settings.contextFlags = ContextSettings::Default;
    context = eglCreateContext(display(), chosen, sharedContext, nullptr);
    if (context == EGL_NO_CONTEXT)
        err() << "Failed to create an OpenGL context for this window" << std::endl;
}

void EglContext::readConfigAttributes(EGLConfig chosen)
{
    settings.depthBits = static_cast<std::uint32_t>(attributeOf(chosen, EGL_DEPTH_SIZE));
    settings.stencilBits = static_cast<std::uint32_t>(attributeOf(chosen, EGL_STENCIL_SIZE));
    settings.aaLevel = attributeOf(chosen, EGL_SAMPLE_BUFFERS)
                           ? static_cast<std::uint32_t>(attributeOf(chosen, EGL_SAMPLES))
                           : 0;
}

// Tries the requested version and then each lower one, each first with and
// then without the requested flags, until the driver grants one.
bool EglContext::createVersionedContext(EGLContext sharedContext, std::uint32_t requestedFlags)
{
    if (!listNames(eglQueryString(display(), EGL_EXTENSIONS), "EGL_KHR_create_context"))
        return false;
    // Ends only with a context or with major version 0, so it relies on nextVersionToTry to bring
    // the version down. A request for major version 0 skips the loop and takes setUp's fallback.
    while (context == EGL_NO_CONTEXT && settings.majorVersion != 0)
    {
        // Built anew in each round, because nextVersionToTry may have changed the version or the
        // flags.
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION_KHR,
            static_cast<EGLint>(settings.majorVersion),
            EGL_CONTEXT_MINOR_VERSION_KHR,
            static_cast<EGLint>(settings.minorVersion),
            EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR,
            (settings.contextFlags & ContextSettings::Core)
                ? EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT_KHR
                : EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT_KHR,
            EGL_CONTEXT_FLAGS_KHR,
            (settings.contextFlags & ContextSettings::Debug) ? EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR : 0,
            EGL_NONE};
        context = eglCreateContext(display(), config, sharedContext, attributes);
        if (context != EGL_NO_CONTEXT)
            return true;
        nextVersionToTry(requestedFlags);
    }
    return false;
}

bool EglContext::makeCurrent()
{
    bindOpenGlOnThisThread();
    return context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE &&
           eglMakeCurrent(display(), surface, surface, context) == EGL_TRUE;
}

void EglContext::swapBuffers()
{
    if (context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE)
        eglSwapBuffers(display(), surface);
}

// The interval belongs to the surface of the current context.
void EglContext::setVerticalSync(bool enabled)
{
    bindOpenGlOnThisThread();
    // On a thread where this context is not current, the call would change another context's
    // surface or fail.
    if (context == EGL_NO_CONTEXT || eglGetCurrentContext() != context)
        return;
    if (eglSwapInterval(display(), enabled ? 1 : 0) == EGL_TRUE)
        return;
    // The order matters: a failure to switch off is silent and does not use up the single report.
    if (enabled && !verticalSyncUnsupportedReported.exchange(true))
        err() << "Setting vertical sync not supported" << std::endl;
}

GlFunctionPointer EglContext::getEntryPoint(const char* name)
{
    bindOpenGlOnThisThread();
    return x11::offeredFunction(name, eglAddress, eglGetCurrentContext() != EGL_NO_CONTEXT);
}

x11::ContextConfig x11::chooseContextConfig(std::uint32_t bitsPerPixel,
                                            const ContextSettings& requested)
{
    return withVisual(EglContext::chooseConfig(bitsPerPixel, requested));
}

x11::ContextConfig x11::contextConfigForVisual(VisualID visual)
{
    return withVisual(EglContext::configForVisual(visual));
}

} // namespace kx::priv
