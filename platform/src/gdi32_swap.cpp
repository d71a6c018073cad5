// Drawing surfaces and SwapBuffers: each window with a pixel format draws
// into an EGL pbuffer of its client size; SwapBuffers reads the finished
// frame back and puts it on the stand-in's desktop.
#include "ModuleTable.hpp"
#include "PresentObserver.hpp"
#include "WindowSurfaces.hpp"
#include "opengl32_driver.hpp"

#include <algorithm>

namespace standin::priv::gl
{
namespace
{
EGLSurface createSurface(Driver& state, int pixelFormat, int width, int height)
{
    const EGLint attributes[] = {EGL_WIDTH, std::max(width, 1), EGL_HEIGHT, std::max(height, 1),
                                 EGL_NONE};
    EGLSurface surface =
        eglCreatePbufferSurface(state.display, state.formats[pixelFormat - 1].config, attributes);
    if (surface != EGL_NO_SURFACE)
        ++state.liveSurfaces;
    return surface;
}

// Pixel transfer state that a program may have changed and that a read-back
// must not depend on or disturb.
struct PackState
{
    GLint values[6] = {};
    GLint packBuffer = 0;
    GLint readFramebuffer = 0;
    GLint readBuffer = 0;
};

const GLenum packNames[6] = {GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST,   GL_PACK_ROW_LENGTH,
                             GL_PACK_SKIP_ROWS,  GL_PACK_SKIP_PIXELS, GL_PACK_ALIGNMENT};
const GLint packDefaults[6] = {0, 0, 0, 0, 0, 4};

using BindBuffer = void(APIENTRY*)(GLenum, GLuint);

BindBuffer bindBufferFunction()
{
    static BindBuffer function = reinterpret_cast<BindBuffer>(eglGetProcAddress("glBindBuffer"));
    return function;
}

BindBuffer bindFramebufferFunction()
{
    static BindBuffer function =
        reinterpret_cast<BindBuffer>(eglGetProcAddress("glBindFramebuffer"));
    return function;
}

PackState savePackState()
{
    PackState saved;
    for (int i = 0; i < 6; ++i)
    {
        realGl.glGetIntegerv(packNames[i], &saved.values[i]);
        realGl.glPixelStorei(packNames[i], packDefaults[i]);
    }
    realGl.glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &saved.packBuffer);
    realGl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &saved.readFramebuffer);
    if (saved.packBuffer)
        bindBufferFunction()(GL_PIXEL_PACK_BUFFER, 0);
    if (saved.readFramebuffer)
        bindFramebufferFunction()(GL_READ_FRAMEBUFFER, 0);
    realGl.glGetIntegerv(GL_READ_BUFFER, &saved.readBuffer);
    realGl.glReadBuffer(GL_BACK);
    return saved;
}

void restorePackState(const PackState& saved)
{
    realGl.glReadBuffer(static_cast<GLenum>(saved.readBuffer));
    if (saved.readFramebuffer)
        bindFramebufferFunction()(GL_READ_FRAMEBUFFER, static_cast<GLuint>(saved.readFramebuffer));
    if (saved.packBuffer)
        bindBufferFunction()(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(saved.packBuffer));
    for (int i = 0; i < 6; ++i)
        realGl.glPixelStorei(packNames[i], saved.values[i]);
}

// Reads into `pixels`, which keeps its storage from frame to frame so that a
// frame costs no allocation and no clearing of the buffer. Blue, green, red,
// alpha is the layout of the desktop and the one Mesa reads back with a
// plain copy (red first costs a conversion of every pixel).
void readBound(int width, int height, std::vector<std::uint8_t>& pixels)
{
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const PackState saved = savePackState();
    realGl.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    restorePackState(saved);
}

// A context of the stand-in's own, used to read a surface that no context of
// the calling thread has bound.
EGLContext readerContext(Driver& state)
{
    static EGLContext reader = EGL_NO_CONTEXT;
    if (reader == EGL_NO_CONTEXT)
        reader = eglCreateContext(state.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    return reader;
}

// Reads the window's surface with the caller's context when it draws into
// it, else with the reader context; false when the surface is bound on
// another thread.
bool readSurface(Driver& state, HWND window, WindowState& entry, std::vector<std::uint8_t>& pixels)
{
    Context* current = currentContext();
    if (current != nullptr && current->window == window)
    {
        readBound(entry.width, entry.height, pixels);
        return true;
    }
    EGLContext previous = eglGetCurrentContext();
    EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    bindOpenGlOnThisThread();
    EGLContext reader = readerContext(state);
    if (reader == EGL_NO_CONTEXT ||
        !eglMakeCurrent(state.display, entry.surface, entry.surface, reader))
        return false;
    readBound(entry.width, entry.height, pixels);
    eglMakeCurrent(state.display, previousDraw, previousRead, previous);
    return true;
}
} // namespace

EGLSurface ensureSurface(Driver& state, WindowState& window, int width, int height)
{
    if (window.surface != EGL_NO_SURFACE && window.width == width && window.height == height)
        return window.surface;
    EGLSurface replaced = window.surface;
    EGLSurface surface = createSurface(state, window.pixelFormat, width, height);
    if (surface == EGL_NO_SURFACE)
        return replaced;
    window.surface = surface;
    window.width = width;
    window.height = height;
    if (replaced != EGL_NO_SURFACE)
    {
        if (eglGetCurrentSurface(EGL_DRAW) == replaced)
            eglMakeCurrent(state.display, surface, surface, eglGetCurrentContext());
        // EGL keeps a surface that another thread still has bound until it
        // lets go of it.
        eglDestroySurface(state.display, replaced);
        --state.liveSurfaces;
    }
    return surface;
}

void destroySurface(Driver& state, WindowState& window)
{
    if (window.surface == EGL_NO_SURFACE)
        return;
    eglDestroySurface(state.display, window.surface);
    --state.liveSurfaces;
    window.surface = EGL_NO_SURFACE;
}
} // namespace standin::priv::gl

using namespace standin::priv::gl;

KX_EXTERN_C BOOL WINAPI SwapBuffers(HDC hdc)
{
    if (STANDIN_WGL_ENTER(SwapBuffers, hdc))
        return FALSE;
    HWND window = windowOfDC(hdc);
    int width = 0, height = 0;
    if (window == nullptr || !clientSize(window, &width, &height))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // One frame buffer per thread, reused; a SwapBuffers made from inside a
    // frame observer gets a buffer of its own.
    thread_local std::vector<std::uint8_t> reusedFrame;
    thread_local bool reusedFrameInUse = false;
    std::vector<std::uint8_t> nestedFrame;
    std::vector<std::uint8_t>& pixels = reusedFrameInUse ? nestedFrame : reusedFrame;
    const bool ownsReusedFrame = !reusedFrameInUse;
    struct FrameUse
    {
        bool& inUse;
        bool owns;
        ~FrameUse()
        {
            if (owns)
                inUse = false;
        }
    } frameUse{reusedFrameInUse, ownsReusedFrame};
    reusedFrameInUse = true;
    int frameWidth = 0, frameHeight = 0;
    {
        Driver& state = driver();
        std::lock_guard<std::recursive_mutex> guard(state.mutex);
        WindowState* entry = windowState(state, window);
        if (entry == nullptr)
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Presenting flushes the calling thread's context.
        forgetUnflushed(state, currentContext());
        if (entry->surface == EGL_NO_SURFACE || (isHooked() && !commandsExecuted()))
            return TRUE;
        if (!readSurface(state, window, *entry, pixels))
            return TRUE;
        frameWidth = entry->width;
        frameHeight = entry->height;
        ++entry->presentedFrames;
        // The next frame is drawn at the window's present size.
        ensureSurface(state, *entry, width, height);
    }
    standin::priv::presentClientPixels(window, frameWidth, frameHeight, pixels.data());
    standin::priv::framePresented(window, frameWidth, frameHeight, pixels.data());
    return TRUE;
}

STANDIN_EXPORT("gdi32.dll", "SwapBuffers", SwapBuffers);

namespace standin
{
int liveDrawingSurfaces()
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    return state.liveSurfaces;
}
} // namespace standin
