// The OpenGL functions: each one forwards to Mesa's, taking the hooked path
// (recording, answers, skipping) only while a test has set a hook. OpenGL 1.1
// is exported by opengl32.dll; the later functions are handed out by
// wglGetProcAddress.
#include "ModuleTable.hpp"
#include "opengl32_driver.hpp"

#include <cstring>

namespace standin::priv::gl
{
namespace
{
template <typename F> struct Noop;

// Without a driver, calls do nothing and answer zero, like OpenGL without a
// current context.
template <typename R, typename... P> struct Noop<R(APIENTRY*)(P...)>
{
    static R APIENTRY call(P...) { return R(); }
};
} // namespace

RealFunctions realGl = {
#define STANDIN_NOOP(kind, result, name, parameters, arguments)                                    \
    &Noop<decltype(RealFunctions::name)>::call,
    STANDIN_GL_FUNCTIONS(STANDIN_NOOP)
#undef STANDIN_NOOP
};

std::atomic<bool> hooked{false};

void loadRealFunctions()
{
#define STANDIN_LOAD(kind, result, name, parameters, arguments)                                    \
    if (auto address = eglGetProcAddress(#name))                                                   \
        realGl.name = reinterpret_cast<decltype(realGl.name)>(address);
    STANDIN_GL_FUNCTIONS(STANDIN_LOAD)
#undef STANDIN_LOAD
}

const char* functionName(Function function)
{
    static const char* const names[] = {
#define STANDIN_NAME(kind, result, name, parameters, arguments) #name,
        STANDIN_GL_FUNCTIONS(STANDIN_NAME)
#undef STANDIN_NAME
    };
    return names[static_cast<int>(function)];
}
} // namespace standin::priv::gl

#define STANDIN_UNPARENTHESISE(...) __VA_ARGS__
#define STANDIN_WRAPPER(kind, result, name, parameters, arguments)                                 \
    result APIENTRY name parameters                                                                \
    {                                                                                              \
        using namespace ::standin::priv::gl;                                                       \
        if (isHooked())                                                                            \
            return intercept<Function::name, Kind::kind>(realGl.name) arguments;                   \
        return realGl.name arguments;                                                              \
    }

extern "C"
{
    STANDIN_GL11_FUNCTIONS(STANDIN_WRAPPER)
}

namespace standin::priv::gl
{
namespace
{
// The framebuffer object calls keep each name to the context that made it,
// as real drivers do; they stand in for Mesa's functions below the hooks, so
// that recording, failures and skipped commands apply to them as to others.
void APIENTRY generateNotedFramebuffers(GLsizei count, GLuint* names)
{
    realGl.glGenFramebuffersEXT(count, names);
    noteMadeFramebuffers(count, names);
}

void APIENTRY bindOwnFramebuffer(GLenum target, GLuint name)
{
    if (framebufferBindable(name))
        realGl.glBindFramebufferEXT(target, name);
}

void APIENTRY deleteOwnFramebuffers(GLsizei count, const GLuint* names)
{
    const std::vector<GLuint> own = takeOwnFramebuffers(count, names);
    if (!own.empty())
        realGl.glDeleteFramebuffersEXT(static_cast<GLsizei>(own.size()), own.data());
}

template <Function id, typename F> F checked(F real)
{
    if constexpr (id == Function::glGenFramebuffersEXT)
        return &generateNotedFramebuffers;
    else if constexpr (id == Function::glBindFramebufferEXT)
        return &bindOwnFramebuffer;
    else if constexpr (id == Function::glDeleteFramebuffersEXT)
        return &deleteOwnFramebuffers;
    else
        return real;
}

// An extension function's call: the plain forward, or the hooked path.
template <Function id, Kind kind, typename R, typename... P> struct Forward
{
    R(APIENTRY* real)(P...);

    template <typename... A> R operator()(A... arguments) const
    {
        if (isHooked())
            return intercept<id, kind>(real)(arguments...);
        return real(arguments...);
    }
};

template <Function id, Kind kind, typename R, typename... P>
Forward<id, kind, R, P...> extensionCall(R(APIENTRY* real)(P...))
{
    return {checked<id>(real)};
}
} // namespace
} // namespace standin::priv::gl

#define STANDIN_EXT_WRAPPER(kind, result, name, parameters, arguments)                             \
    result APIENTRY name parameters                                                                \
    {                                                                                              \
        using namespace ::standin::priv::gl;                                                       \
        return extensionCall<Function::name, Kind::kind>(realGl.name) arguments;                   \
    }

namespace standin::gl
{
STANDIN_GLEXT_FUNCTIONS(STANDIN_EXT_WRAPPER)
}

#define STANDIN_EXPORT_GL(kind, result, name, parameters, arguments)                               \
    STANDIN_EXPORT("opengl32.dll", #name, name);
STANDIN_GL11_FUNCTIONS(STANDIN_EXPORT_GL)

namespace standin::priv::gl
{
namespace
{
const NamedFunction extensionFunctions[] = {
#define STANDIN_NAMED(kind, result, name, parameters, arguments)                                   \
    {#name, reinterpret_cast<PROC>(reinterpret_cast<void*>(&::standin::gl::name))},
    STANDIN_GLEXT_FUNCTIONS(STANDIN_NAMED)
#undef STANDIN_NAMED
};

const char* const gl11Names[] = {
#define STANDIN_NAME(kind, result, name, parameters, arguments) #name,
    STANDIN_GL11_FUNCTIONS(STANDIN_NAME)
#undef STANDIN_NAME
};

const char* const wglNames[] = {
#define STANDIN_NAME(name) #name,
    STANDIN_WGL_FUNCTIONS(STANDIN_NAME)
#undef STANDIN_NAME
};
} // namespace

PROC glExtensionFunction(const char* name)
{
    return findNamedFunction(extensionFunctions, name);
}

bool isGlFunctionName(const char* name)
{
    for (const char* known : gl11Names)
        if (std::strcmp(known, name) == 0)
            return true;
    return glExtensionFunction(name) != nullptr;
}

int wglFunctionIndex(const char* name)
{
    for (int i = 0; i < static_cast<int>(Wgl::count); ++i)
        if (std::strcmp(wglNames[i], name) == 0)
            return i;
    return -1;
}

bool isWglFunctionName(const char* name)
{
    return wglFunctionIndex(name) >= 0;
}
} // namespace standin::priv::gl
