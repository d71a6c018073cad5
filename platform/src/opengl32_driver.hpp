// The stand-in's OpenGL driver inside platform/src: Mesa through EGL, the
// function table, the per-window and per-context state, and the test hooks
// (recording, answers, failures) shared by the gdi32, opengl32 and WGL files.
#pragma once

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "opengl32_entry_points.hpp"
#include <standin/gl_control.hpp>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

namespace standin::priv::gl
{

// ---- Entry points -------------------------------------------------------------

enum class Function : int
{
#define STANDIN_ENUMERATE(kind, result, name, parameters, arguments) name,
    STANDIN_GL_FUNCTIONS(STANDIN_ENUMERATE)
#undef STANDIN_ENUMERATE
        count
};

enum class Wgl : int
{
#define STANDIN_ENUMERATE(name) name,
    STANDIN_WGL_FUNCTIONS(STANDIN_ENUMERATE)
#undef STANDIN_ENUMERATE
        count
};

enum class Kind
{
    Command,
    Query
};

// Mesa's functions, or do-nothing stand-ins until EGL is up.
struct RealFunctions
{
#define STANDIN_MEMBER(kind, result, name, parameters, arguments) result(APIENTRY* name) parameters;
    STANDIN_GL_FUNCTIONS(STANDIN_MEMBER)
#undef STANDIN_MEMBER
};
extern RealFunctions realGl;

// True while any test hook is set: the one branch every call pays.
extern std::atomic<bool> hooked;
inline bool isHooked()
{
    return __builtin_expect(hooked.load(std::memory_order_relaxed), 0);
}

// The switches every hooked call reads, kept apart from the hook table so
// that reading them takes neither its mutex nor a function call. Written
// under the table's mutex by the control functions.
struct HookSwitches
{
    std::atomic<bool> recording{false};
    std::atomic<bool> commandsExecuted{true};
    // True while a failure is armed for at least one OpenGL function.
    std::atomic<bool> glFailureArmed{false};
    // True while the driver keeps track of commands not flushed yet.
    std::atomic<bool> flushesModelled{false};
};
extern HookSwitches hookSwitches;

// ---- Test hooks (opengl32_hooks.cpp) ----------------------------------------------

inline bool recording()
{
    return hookSwitches.recording.load(std::memory_order_relaxed);
}
inline bool commandsExecuted()
{
    return hookSwitches.commandsExecuted.load(std::memory_order_relaxed);
}
inline bool flushesModelled()
{
    return hookSwitches.flushesModelled.load(std::memory_order_relaxed);
}
void record(const char* name, std::string arguments);
const char* functionName(Function function);
// Works out again whether any hook is set, after a switch changed.
void refreshHooked();

bool answerString(GLenum name, const GLubyte** result);
bool answerStringi(GLenum name, GLuint index, const GLubyte** result);
bool answerInteger(GLenum pname, GLint* params);
bool answerError(GLenum* result);
bool answerFramebufferStatus(GLenum* result);
// Makes the next glGetError of the calling thread's current context answer
// `error` (once per code, as OpenGL keeps one flag per code).
void raisePendingError(GLenum error);
// Counts this call of `function` against its armed failure: true when it is
// refused, its error then pending for glGetError.
bool refuseArmedGlCall(Function function);
// Whether this call of `function` is refused on purpose; the table is only
// consulted while some OpenGL failure is armed.
inline bool glCallRefused(Function function)
{
    if (__builtin_expect(!hookSwitches.glFailureArmed.load(std::memory_order_relaxed), 1))
        return false;
    return refuseArmedGlCall(function);
}

// The failure to inject into the next call of `function`, 0 for none.
DWORD injectedFailure(Wgl function);
// wglGetProcAddress answer set by the test, if any.
bool answerProcAddress(const char* name, PROC* result);
// What the WGL extension strings answer.
const char* wglExtensions();
DWORD filterContextRequest(const standin::ContextRequest& request);

// ---- Argument text ------------------------------------------------------------

void appendArgument(std::string& text, long long value);
void appendArgument(std::string& text, unsigned long long value);
void appendArgument(std::string& text, double value);
void appendArgument(std::string& text, const char* value);
void appendArgument(std::string& text, const void* value);
void appendFloats(std::string& text, const GLfloat* values, int count);
std::string attributeList(const int* attributes);
std::string floatAttributeList(const FLOAT* attributes);
std::string countedList(const int* values, UINT count);

template <typename T> void appendOne(std::string& text, Function function, T value)
{
    (void)function;
    if (!text.empty())
        text += ", ";
    if constexpr (std::is_floating_point_v<T>)
        appendArgument(text, static_cast<double>(value));
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        appendArgument(text, static_cast<long long>(value));
    else if constexpr (std::is_integral_v<T>)
        appendArgument(text, static_cast<unsigned long long>(value));
    else if constexpr (std::is_same_v<T, const char*>)
        appendArgument(text, value);
    else if constexpr (std::is_same_v<T, std::string>)
        text += value; // already formatted (attribute lists)
    else if constexpr (std::is_same_v<T, const GLfloat*>)
    {
        if (function == Function::glLoadMatrixf && value != nullptr)
            appendFloats(text, value, 16);
        else
            appendArgument(text, static_cast<const void*>(value));
    }
    else
        appendArgument(text, reinterpret_cast<const void*>(value));
}

template <typename... A> std::string formatArguments(Function function, A... arguments)
{
    std::string text;
    (void)function;
    (appendOne(text, function, arguments), ...);
    return text;
}

template <typename... A> std::string formatWglArguments(A... arguments)
{
    return formatArguments(Function::count, arguments...);
}

// ---- Commands not flushed yet (opengl32_flushes.cpp) ------------------------------

// What the calls below did in the calling thread's current context, while
// flushes are modelled.
void flushModelBindTexture(GLuint name);
void flushModelActiveTexture(GLenum unit);
void flushModelTextureChanged();
void flushModelDeleteTextures(GLsizei count, const GLuint* names);
void flushModelBindFramebuffer(GLuint name);
void flushModelAttachTexture(GLuint texture);
void flushModelDrawn();
void flushModelProgramChanged(std::uintptr_t program);
void flushModelUseProgram(std::uintptr_t program);
// glFlush, glFinish and SwapBuffers: the current context's commands reached
// the driver.
void flushModelFlushed();

template <typename T> std::uintptr_t asProgram(T program)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(program);
    else
        return static_cast<std::uintptr_t>(program);
}

template <Function id, typename... A> void noteForFlushes(A... arguments)
{
    // Discarded branches are not instantiated: each takes only the arguments
    // its function has.
    const std::tuple<A...> argument(arguments...);
    (void)argument;
    if constexpr (id == Function::glBindTexture)
        flushModelBindTexture(std::get<1>(argument));
    else if constexpr (id == Function::glActiveTextureARB)
        flushModelActiveTexture(std::get<0>(argument));
    else if constexpr (id == Function::glTexImage2D || id == Function::glTexSubImage2D ||
                       id == Function::glCopyTexSubImage2D || id == Function::glTexParameteri ||
                       id == Function::glGenerateMipmapEXT)
        flushModelTextureChanged();
    else if constexpr (id == Function::glDeleteTextures)
        flushModelDeleteTextures(arguments...);
    else if constexpr (id == Function::glBindFramebufferEXT)
        flushModelBindFramebuffer(std::get<1>(argument));
    else if constexpr (id == Function::glFramebufferTexture2DEXT)
        flushModelAttachTexture(std::get<3>(argument));
    else if constexpr (id == Function::glClear || id == Function::glDrawArrays ||
                       id == Function::glDrawElements || id == Function::glEnd)
        flushModelDrawn();
    else if constexpr (id == Function::glLinkProgramARB)
        flushModelProgramChanged(asProgram(std::get<0>(argument)));
    else if constexpr (id == Function::glUseProgramObjectARB)
        flushModelUseProgram(asProgram(std::get<0>(argument)));
    else if constexpr (id == Function::glFlush || id == Function::glFinish)
        flushModelFlushed();
}

// ---- The hooked path of a GL call ---------------------------------------------

inline void zeroNames(GLsizei count, GLuint* names)
{
    for (GLsizei i = 0; names != nullptr && i < count; ++i)
        names[i] = 0;
}

template <Function id, Kind kind, typename R, typename... P> struct Interceptor
{
    R(APIENTRY* real)(P...);

    // Out of line, so that the unhooked path of an entry point stays a bare
    // jump to Mesa's function.
    template <typename... A> __attribute__((noinline)) R operator()(A... arguments) const
    {
        if (recording())
            recordCall(arguments...);
        if constexpr (id == Function::glGetString)
        {
            const GLubyte* answer = nullptr;
            if (answerString(arguments..., &answer))
                return answer;
        }
        if constexpr (id == Function::glGetStringi)
        {
            const GLubyte* answer = nullptr;
            if (answerStringi(arguments..., &answer))
                return answer;
        }
        if constexpr (id == Function::glGetIntegerv)
        {
            if (answerInteger(arguments...))
                return;
        }
        if constexpr (id == Function::glGetError)
        {
            GLenum answer = 0;
            if (answerError(&answer))
                return answer;
        }
        if constexpr (id == Function::glCheckFramebufferStatusEXT)
        {
            GLenum answer = 0;
            if (answerFramebufferStatus(&answer))
                return answer;
        }
        if (glCallRefused(id))
            return refused(arguments...);
        if constexpr (kind == Kind::Command)
        {
            if (!commandsExecuted())
                return R();
        }
        if (flushesModelled())
            noteForFlushes<id>(arguments...);
        return real(arguments...);
    }

    // Apart from the checks, so that they need no registers saved.
    template <typename... A> __attribute__((noinline)) static void recordCall(A... arguments)
    {
        record(functionName(id), formatArguments(id, arguments...));
    }

    // A refused call has no effect, except that a refused glGenTextures hands
    // out no names (zeros), as a driver out of memory does.
    template <typename... A> static R refused(A... arguments)
    {
        if constexpr (id == Function::glGenTextures)
            zeroNames(arguments...);
        return R();
    }
};

template <Function id, Kind kind, typename R, typename... P>
Interceptor<id, kind, R, P...> intercept(R(APIENTRY* real)(P...))
{
    return {real};
}

// The hooked path of a WGL or GDI call: records it and tells whether it must
// fail (the error is already set).
template <typename Format> bool wglCallFails(Wgl function, const char* name, Format&& format)
{
    if (!isHooked())
        return false;
    if (recording())
        record(name, format());
    const DWORD error = injectedFailure(function);
    if (error == 0)
        return false;
    SetLastError(error);
    return true;
}

#define STANDIN_WGL_ENTER(function, ...)                                                           \
    ::standin::priv::gl::wglCallFails(                                                             \
        ::standin::priv::gl::Wgl::function, #function,                                             \
        [&] { return ::standin::priv::gl::formatWglArguments(__VA_ARGS__); })

// ---- EGL device and pixel formats (opengl32_device.cpp) ---------------------------

struct PixelFormat
{
    standin::PixelFormatInfo info;
    EGLConfig config = nullptr;
};

struct WindowState
{
    int pixelFormat = 0;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
    int swapInterval = 1;
    std::uint64_t presentedFrames = 0;
};

struct Context
{
    HGLRC handle = nullptr;
    EGLContext egl = EGL_NO_CONTEXT;
    int pixelFormat = 0;
    std::vector<EGLint> attributes; // to create it again when it joins a share group
    int shareGroup = 0;
    bool current = false;
    std::thread::id owner;
    HDC dc = nullptr;
    HWND window = nullptr;
    bool everCurrent = false;
    // Framebuffer objects are containers: they belong to the context that
    // made them, never to its share group (Mesa shares them; real drivers
    // do not).
    std::set<GLuint> framebuffers;
    // What the flush model needs to know of the context's bindings.
    GLenum activeUnit = 0x84C0; // GL_TEXTURE0
    std::map<GLenum, GLuint> boundTextures;
    GLuint boundFramebuffer = 0;
    std::map<GLuint, GLuint> framebufferTextures;
};

struct Driver
{
    std::recursive_mutex mutex;
    bool initialised = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<PixelFormat> defaultFormats;
    std::vector<PixelFormat> formats;
    std::map<HWND, WindowState> windows;
    std::map<HGLRC, std::unique_ptr<Context>> contexts;
    std::uintptr_t nextHandle = 0x10000;
    int nextShareGroup = 1;
    int liveSurfaces = 0;
    PIXELFORMATDESCRIPTOR lastRequest{}; // of the last ChoosePixelFormat
    // Objects of a share group changed by a context that has not flushed
    // since (flush model only): (share group, name) -> that context.
    std::map<std::pair<int, GLuint>, HGLRC> unflushedTextures;
    std::map<std::pair<int, std::uintptr_t>, HGLRC> unflushedPrograms;
    std::vector<std::string> unflushedUses;
};

// The driver, with EGL brought up on first use. Lock `mutex` around use.
Driver& driver();
// Brings EGL up (display, configurations, function table) if not yet done;
// false when EGL is not available.
bool ensureDevice(Driver& state);
EGLConfig closestConfig(Driver& state, const standin::PixelFormatInfo& info);
// Binds desktop OpenGL as the calling thread's EGL client API, once per
// thread; every thread that creates, makes current or releases a context
// needs it.
void bindOpenGlOnThisThread();

// ---- Windows (gdi32_pixel_format.cpp) -------------------------------------------

HWND windowOfDC(HDC hdc);
bool clientSize(HWND window, int* width, int* height);
// The window's state, or null when it has no pixel format.
WindowState* windowState(Driver& state, HWND window);

// ---- Surfaces (gdi32_swap.cpp) ----------------------------------------------------

// Makes sure the window has a drawing surface of the given size; when it had
// one of another size and that one was bound on this thread, binds the new
// one in its place.
EGLSurface ensureSurface(Driver& state, WindowState& window, int width, int height);
void destroySurface(Driver& state, WindowState& window);

// ---- Contexts (wgl_context.cpp) -----------------------------------------------------

// The calling thread's current context, null when none.
Context* currentContext();
// The context's commands reached the driver (it was flushed, or stopped
// being current on its thread, which flushes it): its changes are seen by
// the other contexts of its share group from now on.
void forgetUnflushed(Driver& state, const Context* context);
HGLRC currentContextHandle();
Context* findContext(Driver& state, HGLRC handle);
// Creates a context on the device context with the EGL attributes given;
// sets the error and returns null on failure.
HGLRC createContext(HWND window, Context* share, std::vector<EGLint> attributes,
                    DWORD failureError);

// ---- Framebuffer objects (opengl32_framebuffers.cpp) ---------------------------------

// Notes the names glGenFramebuffersEXT handed out as the current context's.
void noteMadeFramebuffers(GLsizei count, const GLuint* names);
// Whether the current context may bind `name` (0 always; others only when it
// made them). Raises GL_INVALID_OPERATION when it may not.
bool framebufferBindable(GLuint name);
// The names among `names` that the current context made, forgotten there:
// the others are unknown to it, and deleting an unknown name does nothing.
std::vector<GLuint> takeOwnFramebuffers(GLsizei count, const GLuint* names);

// ---- Entry point lookup (opengl32_gl.cpp) ---------------------------------------------

// A function that wglGetProcAddress hands out by name.
struct NamedFunction
{
    const char* name;
    PROC address;
};

// The address of the function called name in table, null when it is not listed.
template <std::size_t count>
PROC findNamedFunction(const NamedFunction (&table)[count], const char* name)
{
    for (const NamedFunction& function : table)
        if (std::strcmp(function.name, name) == 0)
            return function.address;
    return nullptr;
}

// The wrapper of an OpenGL function handed out by wglGetProcAddress, null for
// unknown names and for the OpenGL 1.1 functions.
PROC glExtensionFunction(const char* name);
bool isGlFunctionName(const char* name);
bool isWglFunctionName(const char* name);
int wglFunctionIndex(const char* name);
// Loads Mesa's functions into realGl.
void loadRealFunctions();

} // namespace standin::priv::gl

namespace standin
{
void resetGlHooks();
void resetPixelFormats();
} // namespace standin

// WGL extension functions: handed out by wglGetProcAddress, not exported by
// name (programs may use these names for their own pointers).
namespace standin::wgl
{
const char* WINAPI wglGetExtensionsStringARB(HDC hdc);
const char* WINAPI wglGetExtensionsStringEXT(void);
BOOL WINAPI wglGetPixelFormatAttribivARB(HDC hdc, int format, int layer, UINT count,
                                         const int* attributes, int* values);
BOOL WINAPI wglGetPixelFormatAttribfvARB(HDC hdc, int format, int layer, UINT count,
                                         const int* attributes, FLOAT* values);
BOOL WINAPI wglChoosePixelFormatARB(HDC hdc, const int* integerAttributes,
                                    const FLOAT* floatAttributes, UINT maxFormats, int* formats,
                                    UINT* formatCount);
HGLRC WINAPI wglCreateContextAttribsARB(HDC hdc, HGLRC share, const int* attributes);
BOOL WINAPI wglSwapIntervalEXT(int interval);
int WINAPI wglGetSwapIntervalEXT(void);
} // namespace standin::wgl
