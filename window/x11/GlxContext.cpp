/*
 * Creates OpenGL contexts over GLX and answers which framebuffer configuration and visual a window
 * needs for one. The visual must be settled first: chooseContextConfig picks a configuration for a
 * window to be made with, and the constructor taking that window reads the configuration back from
 * it; the other constructor does both steps for a hidden window. Both end in setUp, which tries
 * the versioned ARB creation and falls back to the plain GLX call. A failure leaves context null,
 * and makeCurrent, swapBuffers and setVerticalSync then do nothing.
 */
#include "GlxContext.hpp"

#include "ContextConfig.hpp"
#include "Display.hpp"
#include "GlEntryPoints.hpp"
#include "WindowImplX11.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/window/VideoMode.hpp>

#include <GL/glxext.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <ostream>

namespace kx::priv
{
namespace
{
using CreateContextAttribs = GLXContext (*)(::Display*, GLXFBConfig, GLXContext, Bool, const int*);
using SwapIntervalExt = void (*)(::Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned);
using SwapIntervalSgi = int (*)(int);

std::atomic<bool> verticalSyncUnsupportedReported{false};

// Whether the GLX extension list of the default screen names the extension
// (whole names only).
bool hasGlxExtension(const char* name)
{
    const char* list = glXQueryExtensionsString(x11::display(), DefaultScreen(x11::display()));
    const std::size_t length = std::strlen(name);
    // Searching for GLX_EXT_swap_control must not accept GLX_EXT_swap_control_tear: there
    // found[length] is '_', so the match is refused and the search resumes one character on. A
    // null list skips the loop.
    for (const char* found = list ? std::strstr(list, name) : nullptr; found != nullptr;
         found = std::strstr(found + 1, name))
    {
        const bool starts = found == list || found[-1] == ' ';
        const bool ends = found[length] == ' ' || found[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

// The address alone proves nothing, as glXGetProcAddressARB may return one for a function that is
// not supported: callers check the extension first and the pointer after. Function must be the
// exact pointer type, since the cast checks nothing.
template <typename Function> Function glxFunction(const char* name)
{
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

int attributeOf(GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(x11::display(), config, attribute, &value);
    return value;
}

// A visual deeper than the screen's own carries an alpha channel that a
// compositing manager would show as translucency.
bool makesOpaqueWindows(GLXFBConfig config)
{
    // Null for a configuration that has no X visual; no window can be made with it, so
    // chooseConfig passes over it.
    XVisualInfo* visual = glXGetVisualFromFBConfig(x11::display(), config);
    if (visual == nullptr)
        return false;
    const bool opaque =
        visual->depth <= DefaultDepth(x11::display(), DefaultScreen(x11::display()));
    XFree(visual);
    return opaque;
}

// A 1 by 1 window that is never mapped, with the configuration's visual.
::Window createHiddenWindow(GLXFBConfig config, Colormap& colormap)
{
    XVisualInfo* visual = glXGetVisualFromFBConfig(x11::display(), config);
    if (visual == nullptr)
        return 0;
    // A window whose visual differs from its parent's needs a colormap of that visual. The caller
    // receives it through the reference and must free it.
    colormap = XCreateColormap(x11::display(), x11::rootWindow(), visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    // Set because the default border is copied from the parent, which the server refuses with
    // BadMatch when the depths differ.
    attributes.border_pixel = 0;
    const ::Window window =
        XCreateWindow(x11::display(), x11::rootWindow(), 0, 0, 1, 1, 0, visual->depth, InputOutput,
                      visual->visual, CWColormap | CWBorderPixel, &attributes);
    XFree(visual);
    return window;
}
} // namespace

GLXFBConfig GlxContext::chooseConfig(std::uint32_t bitsPerPixel, const ContextSettings& requested)
{
    ::Display* connection = x11::display();
    if (connection == nullptr)
        return nullptr;
    const int wanted[] = {GLX_X_RENDERABLE,
                          True,
                          GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DOUBLEBUFFER,
                          True,
                          GLX_X_VISUAL_TYPE,
                          GLX_TRUE_COLOR,
                          None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(connection, DefaultScreen(connection), wanted, &count);
    if (bitsPerPixel == 0)
        bitsPerPixel = 32;
    GLXFBConfig best = nullptr;
    std::int32_t bestScore = INT_MAX;
    for (int i = 0; i < count; ++i)
    {
        if (!makesOpaqueWindows(configs[i]))
            continue;
        const int color =
            attributeOf(configs[i], GLX_RED_SIZE) + attributeOf(configs[i], GLX_GREEN_SIZE) +
            attributeOf(configs[i], GLX_BLUE_SIZE) + attributeOf(configs[i], GLX_ALPHA_SIZE);
        const int samples =
            attributeOf(configs[i], GLX_SAMPLE_BUFFERS) ? attributeOf(configs[i], GLX_SAMPLES) : 0;
        const bool accelerated = attributeOf(configs[i], GLX_CONFIG_CAVEAT) != GLX_SLOW_CONFIG;
        const std::int32_t score = scorePixelFormat(
            bitsPerPixel, requested, color, attributeOf(configs[i], GLX_DEPTH_SIZE),
            attributeOf(configs[i], GLX_STENCIL_SIZE), samples, accelerated);
        // The lowest score wins, and a tie keeps the earlier entry, so the order of
        // glXChooseFBConfig decides between equals. The null test lets the first usable one in
        // even at a score of INT_MAX.
        if (best == nullptr || score < bestScore)
        {
            best = configs[i];
            bestScore = score;
        }
    }
    // Frees the array only; the configuration handles in it belong to the display connection, and
    // best stays usable.
    if (configs != nullptr)
        XFree(configs);
    if (best == nullptr)
        err() << "Failed to find a GLX framebuffer configuration for a window" << std::endl;
    return best;
}

GLXFBConfig GlxContext::configForVisual(VisualID visual)
{
    ::Display* connection = x11::display();
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(connection, DefaultScreen(connection), &count);
    GLXFBConfig found = nullptr;
    // Several configurations can share a visual; the first one that renders RGBA is taken, as the
    // fallback in setUp asks for GLX_RGBA_TYPE.
    for (int i = 0; i < count && found == nullptr; ++i)
        if (static_cast<VisualID>(attributeOf(configs[i], GLX_VISUAL_ID)) == visual &&
            (attributeOf(configs[i], GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0)
            found = configs[i];
    if (configs != nullptr)
        XFree(configs);
    return found;
}

GlxContext::GlxContext(GlxContext* shared) : ownsWindow(true)
{
    if (x11::display() == nullptr)
        return;
    const GLXFBConfig chosen =
        chooseConfig(VideoMode::getDesktopMode().bitsPerPixel, ContextSettings());
    if (chosen == nullptr)
        return;
    window = createHiddenWindow(chosen, colormap);
    if (window == 0)
    {
        err() << "Failed to create the hidden window of an OpenGL context" << std::endl;
        return;
    }
    setUp(shared, chosen, ContextSettings());
}

// The window stays the owner's: ownsWindow keeps its false, and the destructor leaves the window
// alone. The depth is not needed here, as the configuration comes from the owner.
GlxContext::GlxContext(GlxContext* shared, const ContextSettings& requested,
                       const WindowImplX11& owner, std::uint32_t)
{
    window = owner.getSystemHandle();
    if (window == 0 || x11::display() == nullptr)
        return;
    const auto chosen = static_cast<GLXFBConfig>(owner.getContextConfig().handle);
    if (chosen == nullptr)
    {
        err() << "Failed to create an OpenGL context: the window's visual has no GLX "
                 "framebuffer configuration"
              << std::endl;
        return;
    }
    setUp(shared, chosen, requested);
}

GlxContext::~GlxContext()
{
    ::Display* connection = x11::display();
    if (context != nullptr)
    {
        // A context that is still current is only marked for deletion by glXDestroyContext, so it
        // is released first. The test sees the calling thread's current context only.
        if (glXGetCurrentContext() == context)
            glXMakeContextCurrent(connection, None, None, nullptr);
        glXDestroyContext(connection, context);
    }
    if (ownsWindow && window != 0)
        XDestroyWindow(connection, window);
    if (colormap != 0)
        XFreeColormap(connection, colormap);
    // Xlib buffers the requests above; without the flush they could wait until some later call on
    // the connection.
    if (connection != nullptr)
        XFlush(connection);
}

void GlxContext::setUp(GlxContext* shared, GLXFBConfig chosen, const ContextSettings& requested)
{
    // The requested values are the starting point: depth, stencil and antialiasing are then
    // replaced with what the configuration has, and the version and flags with those of the
    // attempt that succeeds.
    settings = requested;
    config = chosen;
    // Objects made in a context that shares with nothing would not show in
    // the others: without the shared context no further context is made.
    if (shared != nullptr && shared->context == nullptr)
    {
        err() << "Failed to create an OpenGL context: the shared context could not be created"
              << std::endl;
        return;
    }
    readConfigAttributes(chosen);
    drawable = window;
    const GLXContext sharedContext = shared != nullptr ? shared->context : nullptr;
    if (createVersionedContext(sharedContext, requested.contextFlags))
        return;
    // glXCreateNewContext takes no version or flags, so the settings are reset to 1.1 and Default
    // instead of keeping the last values tried.
    settings.majorVersion = 1;
    settings.minorVersion = 1;
    settings.contextFlags = ContextSettings::Default;
    x11::ErrorTrap trap;
    context = glXCreateNewContext(x11::display(), chosen, GLX_RGBA_TYPE, sharedContext, True);
    // A refusal by the server can arrive after the call has returned, so a handle alone does not
    // mean success. One that came along with an error is destroyed.
    if (trap.failed() || context == nullptr)
    {
        if (context != nullptr)
            glXDestroyContext(x11::display(), context);
        context = nullptr;
        err() << "Failed to create an OpenGL context for this window" << std::endl;
    }
}

void GlxContext::readConfigAttributes(GLXFBConfig chosen)
{
    settings.depthBits = static_cast<std::uint32_t>(attributeOf(chosen, GLX_DEPTH_SIZE));
    settings.stencilBits = static_cast<std::uint32_t>(attributeOf(chosen, GLX_STENCIL_SIZE));
    settings.aaLevel = attributeOf(chosen, GLX_SAMPLE_BUFFERS)
                           ? static_cast<std::uint32_t>(attributeOf(chosen, GLX_SAMPLES))
                           : 0;
}

// Tries the requested version and then each lower one, each first with and
// then without the requested flags, until the driver grants one; a refusal
// is an X error, caught.
bool GlxContext::createVersionedContext(GLXContext sharedContext, std::uint32_t requestedFlags)
{
    if (!hasGlxExtension("GLX_ARB_create_context"))
        return false;
    const auto create = glxFunction<CreateContextAttribs>("glXCreateContextAttribsARB");
    const bool profiles = hasGlxExtension("GLX_ARB_create_context_profile");
    // A major version of 0 ends the attempts, and false then sends setUp to the plain call. On
    // success settings hold the version and flags of the attempt that was granted.
    while (context == nullptr && settings.majorVersion != 0 && create != nullptr)
    {
        // Name and value pairs ended by None. With profiles, a 3.3 core request fills eight
        // entries: major 3, minor 3, the core profile bit, flags 0. The None at index 4 is
        // overwritten and the zero-initialized ninth entry ends the list. Without profiles, index
        // 4 ends it after the version.
        int attributes[9] = {GLX_CONTEXT_MAJOR_VERSION_ARB, static_cast<int>(settings.majorVersion),
                             GLX_CONTEXT_MINOR_VERSION_ARB, static_cast<int>(settings.minorVersion),
                             None};
        if (profiles)
        {
            attributes[4] = GLX_CONTEXT_PROFILE_MASK_ARB;
            attributes[5] = (settings.contextFlags & ContextSettings::Core)
                                ? GLX_CONTEXT_CORE_PROFILE_BIT_ARB
                                : GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB;
            attributes[6] = GLX_CONTEXT_FLAGS_ARB;
            attributes[7] =
                (settings.contextFlags & ContextSettings::Debug) ? GLX_CONTEXT_DEBUG_BIT_ARB : 0;
        }
        else if (settings.contextFlags & (ContextSettings::Core | ContextSettings::Debug))
        {
            err() << "Selecting a profile during context creation is not supported,"
                  << "disabling comptibility and debug" << std::endl;
            settings.contextFlags = ContextSettings::Default;
        }
        {
            // The trap lives for this one attempt, so the refusal of one version does not count
            // against the next.
            x11::ErrorTrap trap;
            context = create(x11::display(), config, sharedContext, True, attributes);
            if (trap.failed() && context != nullptr)
            {
                glXDestroyContext(x11::display(), context);
                context = nullptr;
            }
        }
        if (context != nullptr)
            return true;
        // The flags first asked for are passed along because settings may have lost them by now,
        // and each lower version starts with them again.
        nextVersionToTry(requestedFlags);
    }
    return false;
}

bool GlxContext::makeCurrent()
{
    return context != nullptr && drawable != 0 &&
           glXMakeContextCurrent(x11::display(), drawable, drawable, context) == True;
}

// GLX reports a failed swap as an X error, which the error handler writes.
void GlxContext::swapBuffers()
{
    if (context != nullptr && drawable != 0)
        glXSwapBuffers(x11::display(), drawable);
}

// EXT sets the interval of the drawable, MESA and SGI that of the current
// context's drawable; SGI refuses an interval of 0.
void GlxContext::setVerticalSync(bool enabled)
{
    if (context == nullptr)
        return;
    const int interval = enabled ? 1 : 0;
    // EXT comes first, since it names the drawable and so does not depend on which context is
    // current. Once a function is found its result is final: a failure is reported and no other
    // extension is tried.
    if (hasGlxExtension("GLX_EXT_swap_control"))
    {
        const auto swapInterval = glxFunction<SwapIntervalExt>("glXSwapIntervalEXT");
        if (swapInterval != nullptr)
        {
            x11::ErrorTrap trap;
            swapInterval(x11::display(), drawable, interval);
            if (trap.failed())
                err() << "Setting vertical sync failed" << std::endl;
            return;
        }
    }
    // MESA and SGI take no drawable, so calling them while another context is current would change
    // that one's interval.
    if (glXGetCurrentContext() == context && hasGlxExtension("GLX_MESA_swap_control"))
    {
        const auto swapInterval = glxFunction<SwapIntervalMesa>("glXSwapIntervalMESA");
        if (swapInterval != nullptr && swapInterval(static_cast<unsigned>(interval)) != 0)
            err() << "Setting vertical sync failed" << std::endl;
        if (swapInterval != nullptr)
            return;
    }
    if (glXGetCurrentContext() == context && enabled && hasGlxExtension("GLX_SGI_swap_control"))
    {
        const auto swapInterval = glxFunction<SwapIntervalSgi>("glXSwapIntervalSGI");
        if (swapInterval != nullptr && swapInterval(interval) != 0)
            err() << "Setting vertical sync failed" << std::endl;
        if (swapInterval != nullptr)
            return;
    }
    // Every window turns it off when made: without swap control that is the
    // driver's own state, no news; turning it on is.
    if (enabled && !verticalSyncUnsupportedReported.exchange(true))
        err() << "Setting vertical sync not supported" << std::endl;
}

namespace
{
GlFunctionPointer glxAddress(const char* name)
{
    return reinterpret_cast<GlFunctionPointer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Keeps the configuration together with its visual: the window needs the visual, and the context
// later needs the handle. No configuration gives a visual of 0.
x11::ContextConfig withVisual(GLXFBConfig config)
{
    x11::ContextConfig chosen;
    chosen.handle = config;
    chosen.visual = config ? static_cast<VisualID>(attributeOf(config, GLX_VISUAL_ID)) : 0;
    return chosen;
}
} // namespace

GlFunctionPointer GlxContext::getEntryPoint(const char* name)
{
    // Whichever context is current on this thread counts, and offeredFunction answers for that
    // one.
    return x11::offeredFunction(name, glxAddress, glXGetCurrentContext() != nullptr);
}

x11::ContextConfig x11::chooseContextConfig(std::uint32_t bitsPerPixel,
                                            const ContextSettings& requested)
{
    return withVisual(GlxContext::chooseConfig(bitsPerPixel, requested));
}

x11::ContextConfig x11::contextConfigForVisual(VisualID visual)
{
    return withVisual(GlxContext::configForVisual(visual));
}

} // namespace kx::priv
