#include "GlExtensions.hpp"

#include <ExtensionList.hpp>

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/window/StandaloneContext.hpp>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

namespace kx
{
namespace priv
{
namespace glext
{

std::int32_t SGIS_texture_edge_clamp = 0;
std::int32_t EXT_blend_minmax = 0;
std::int32_t EXT_blend_subtract = 0;
std::int32_t ARB_multitexture = 0;
std::int32_t EXT_blend_func_separate = 0;
std::int32_t ARB_shading_language_100 = 0;
std::int32_t ARB_shader_objects = 0;
std::int32_t ARB_vertex_shader = 0;
std::int32_t ARB_fragment_shader = 0;
std::int32_t ARB_texture_non_power_of_two = 0;
std::int32_t EXT_blend_equation_separate = 0;
std::int32_t EXT_framebuffer_object = 0;

std::int32_t majorVersion = 0;
std::int32_t minorVersion = 0;
std::atomic<bool> extensionsReady{false};

// Each pointer is defined with the type its declaration gives it.
#define KX_GL_POINTER(name) decltype(name) name = nullptr

KX_GL_POINTER(glBlendEquationEXT);
KX_GL_POINTER(glActiveTextureARB);
KX_GL_POINTER(glClientActiveTextureARB);
KX_GL_POINTER(glBlendFuncSeparateEXT);
KX_GL_POINTER(glAttachObjectARB);
KX_GL_POINTER(glCompileShaderARB);
KX_GL_POINTER(glCreateProgramObjectARB);
KX_GL_POINTER(glCreateShaderObjectARB);
KX_GL_POINTER(glDeleteObjectARB);
KX_GL_POINTER(glDetachObjectARB);
KX_GL_POINTER(glGetActiveUniformARB);
KX_GL_POINTER(glGetAttachedObjectsARB);
KX_GL_POINTER(glGetHandleARB);
KX_GL_POINTER(glGetInfoLogARB);
KX_GL_POINTER(glGetObjectParameterfvARB);
KX_GL_POINTER(glGetObjectParameterivARB);
KX_GL_POINTER(glGetShaderSourceARB);
KX_GL_POINTER(glGetUniformLocationARB);
KX_GL_POINTER(glGetUniformfvARB);
KX_GL_POINTER(glGetUniformivARB);
KX_GL_POINTER(glLinkProgramARB);
KX_GL_POINTER(glShaderSourceARB);
KX_GL_POINTER(glUniform1fARB);
KX_GL_POINTER(glUniform1fvARB);
KX_GL_POINTER(glUniform1iARB);
KX_GL_POINTER(glUniform1ivARB);
KX_GL_POINTER(glUniform2fARB);
KX_GL_POINTER(glUniform2fvARB);
KX_GL_POINTER(glUniform2iARB);
KX_GL_POINTER(glUniform2ivARB);
KX_GL_POINTER(glUniform3fARB);
KX_GL_POINTER(glUniform3fvARB);
KX_GL_POINTER(glUniform3iARB);
KX_GL_POINTER(glUniform3ivARB);
KX_GL_POINTER(glUniform4fARB);
KX_GL_POINTER(glUniform4fvARB);
KX_GL_POINTER(glUniform4iARB);
KX_GL_POINTER(glUniform4ivARB);
KX_GL_POINTER(glUniformMatrix2fvARB);
KX_GL_POINTER(glUniformMatrix3fvARB);
KX_GL_POINTER(glUniformMatrix4fvARB);
KX_GL_POINTER(glUseProgramObjectARB);
KX_GL_POINTER(glValidateProgramARB);
KX_GL_POINTER(glBindAttribLocationARB);
KX_GL_POINTER(glGetActiveAttribARB);
KX_GL_POINTER(glGetAttribLocationARB);
KX_GL_POINTER(glBlendEquationSeparateEXT);
KX_GL_POINTER(glBindFramebufferEXT);
KX_GL_POINTER(glBindRenderbufferEXT);
KX_GL_POINTER(glCheckFramebufferStatusEXT);
KX_GL_POINTER(glDeleteFramebuffersEXT);
KX_GL_POINTER(glDeleteRenderbuffersEXT);
KX_GL_POINTER(glFramebufferRenderbufferEXT);
KX_GL_POINTER(glFramebufferTexture1DEXT);
KX_GL_POINTER(glFramebufferTexture2DEXT);
KX_GL_POINTER(glFramebufferTexture3DEXT);
KX_GL_POINTER(glGenFramebuffersEXT);
KX_GL_POINTER(glGenRenderbuffersEXT);
KX_GL_POINTER(glGenerateMipmapEXT);
KX_GL_POINTER(glGetFramebufferAttachmentParameterivEXT);
KX_GL_POINTER(glGetRenderbufferParameterivEXT);
KX_GL_POINTER(glIsFramebufferEXT);
KX_GL_POINTER(glIsRenderbufferEXT);
KX_GL_POINTER(glRenderbufferStorageEXT);

#undef KX_GL_POINTER

} // namespace glext
} // namespace priv
} // namespace kx

namespace
{
namespace glext = kx::priv::glext;

// Looks the function up by name; counts it when the driver lacks it.
template <typename Function> void lookUp(Function& function, const char* name, int& missing)
{
    function = reinterpret_cast<Function>(kx::StandaloneContext::getEntryPoint(name));
    if (function == nullptr)
        ++missing;
}

#define KX_LOOK_UP(name) lookUp(glext::name, #name, missing)

int loadBlendMinmax()
{
    int missing = 0;
    KX_LOOK_UP(glBlendEquationEXT);
    return missing;
}

int loadMultitexture()
{
    int missing = 0;
    KX_LOOK_UP(glActiveTextureARB);
    KX_LOOK_UP(glClientActiveTextureARB);
    return missing;
}

int loadBlendFuncSeparate()
{
    int missing = 0;
    KX_LOOK_UP(glBlendFuncSeparateEXT);
    return missing;
}

int loadShaderObjects()
{
    int missing = 0;
    KX_LOOK_UP(glAttachObjectARB);
    KX_LOOK_UP(glCompileShaderARB);
    KX_LOOK_UP(glCreateProgramObjectARB);
    KX_LOOK_UP(glCreateShaderObjectARB);
    KX_LOOK_UP(glDeleteObjectARB);
    KX_LOOK_UP(glDetachObjectARB);
    KX_LOOK_UP(glGetActiveUniformARB);
    KX_LOOK_UP(glGetAttachedObjectsARB);
    KX_LOOK_UP(glGetHandleARB);
    KX_LOOK_UP(glGetInfoLogARB);
    KX_LOOK_UP(glGetObjectParameterfvARB);
    KX_LOOK_UP(glGetObjectParameterivARB);
    KX_LOOK_UP(glGetShaderSourceARB);
    KX_LOOK_UP(glGetUniformLocationARB);
    KX_LOOK_UP(glGetUniformfvARB);
    KX_LOOK_UP(glGetUniformivARB);
    KX_LOOK_UP(glLinkProgramARB);
    KX_LOOK_UP(glShaderSourceARB);
    KX_LOOK_UP(glUniform1fARB);
    KX_LOOK_UP(glUniform1fvARB);
    KX_LOOK_UP(glUniform1iARB);
    KX_LOOK_UP(glUniform1ivARB);
    KX_LOOK_UP(glUniform2fARB);
    KX_LOOK_UP(glUniform2fvARB);
    KX_LOOK_UP(glUniform2iARB);
    KX_LOOK_UP(glUniform2ivARB);
    KX_LOOK_UP(glUniform3fARB);
    KX_LOOK_UP(glUniform3fvARB);
    KX_LOOK_UP(glUniform3iARB);
    KX_LOOK_UP(glUniform3ivARB);
    KX_LOOK_UP(glUniform4fARB);
    KX_LOOK_UP(glUniform4fvARB);
    KX_LOOK_UP(glUniform4iARB);
    KX_LOOK_UP(glUniform4ivARB);
    KX_LOOK_UP(glUniformMatrix2fvARB);
    KX_LOOK_UP(glUniformMatrix3fvARB);
    KX_LOOK_UP(glUniformMatrix4fvARB);
    KX_LOOK_UP(glUseProgramObjectARB);
    KX_LOOK_UP(glValidateProgramARB);
    return missing;
}

int loadVertexShader()
{
    int missing = 0;
    KX_LOOK_UP(glBindAttribLocationARB);
    KX_LOOK_UP(glGetActiveAttribARB);
    KX_LOOK_UP(glGetAttribLocationARB);
    return missing;
}

int loadBlendEquationSeparate()
{
    int missing = 0;
    KX_LOOK_UP(glBlendEquationSeparateEXT);
    return missing;
}

int loadFramebufferObject()
{
    int missing = 0;
    KX_LOOK_UP(glBindFramebufferEXT);
    KX_LOOK_UP(glBindRenderbufferEXT);
    KX_LOOK_UP(glCheckFramebufferStatusEXT);
    KX_LOOK_UP(glDeleteFramebuffersEXT);
    KX_LOOK_UP(glDeleteRenderbuffersEXT);
    KX_LOOK_UP(glFramebufferRenderbufferEXT);
    KX_LOOK_UP(glFramebufferTexture1DEXT);
    KX_LOOK_UP(glFramebufferTexture2DEXT);
    KX_LOOK_UP(glFramebufferTexture3DEXT);
    KX_LOOK_UP(glGenFramebuffersEXT);
    KX_LOOK_UP(glGenRenderbuffersEXT);
    KX_LOOK_UP(glGenerateMipmapEXT);
    KX_LOOK_UP(glGetFramebufferAttachmentParameterivEXT);
    KX_LOOK_UP(glGetRenderbufferParameterivEXT);
    KX_LOOK_UP(glIsFramebufferEXT);
    KX_LOOK_UP(glIsRenderbufferEXT);
    KX_LOOK_UP(glRenderbufferStorageEXT);
    return missing;
}

#undef KX_LOOK_UP

using kx::priv::ExtensionRow;

// Searched in this order; the first equal name wins.
const ExtensionRow extensionTable[] = {
    {"GL_SGIS_texture_edge_clamp", &glext::SGIS_texture_edge_clamp, nullptr},
    {"GL_EXT_blend_minmax", &glext::EXT_blend_minmax, loadBlendMinmax},
    {"GL_EXT_blend_subtract", &glext::EXT_blend_subtract, nullptr},
    {"GL_ARB_multitexture", &glext::ARB_multitexture, loadMultitexture},
    {"GL_EXT_blend_func_separate", &glext::EXT_blend_func_separate, loadBlendFuncSeparate},
    {"GL_ARB_shading_language_100", &glext::ARB_shading_language_100, nullptr},
    {"GL_ARB_shader_objects", &glext::ARB_shader_objects, loadShaderObjects},
    {"GL_ARB_vertex_shader", &glext::ARB_vertex_shader, loadVertexShader},
    {"GL_ARB_fragment_shader", &glext::ARB_fragment_shader, nullptr},
    {"GL_ARB_texture_non_power_of_two", &glext::ARB_texture_non_power_of_two, nullptr},
    {"GL_EXT_blend_equation_separate", &glext::EXT_blend_equation_separate,
     loadBlendEquationSeparate},
    {"GL_EXT_framebuffer_object", &glext::EXT_framebuffer_object, loadFramebufferObject},
};

// Serialises the one load of the process. Taken before the context mutexes
// (the entry-point lookups take them inside it), after the texture and shader
// mutexes.
kx::Mutex& loadMutex()
{
    static kx::Mutex mutex;
    return mutex;
}

void recognise(const char* name)
{
    kx::priv::recogniseExtension(extensionTable, name);
}

const char* glText(const GLubyte* text)
{
    return reinterpret_cast<const char*>(text);
}

// glGetStringi, which OpenGL 3.0 and later list their extensions through.
using GetStringiFunction = const GLubyte*(APIENTRY*)(GLenum name, GLuint index);

void scanIndexedExtensions()
{
    const auto getStringi =
        reinterpret_cast<GetStringiFunction>(kx::StandaloneContext::getEntryPoint("glGetStringi"));
    if (getStringi == nullptr)
        return;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // A negative count taken as unsigned would mean billions of lookups.
    if (count <= 0)
        return;
    for (GLuint index = 0; index < static_cast<GLuint>(count); ++index)
        kx::priv::forEachExtensionName(glText(getStringi(GL_EXTENSIONS, index)), recognise);
}

// The number at the start of the text, as strtol reads it, 0 without digits.
std::int32_t leadingNumber(const std::string& text)
{
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

void parseVersionString(const char* version)
{
    if (version == nullptr)
        return;
    const std::string text(version);
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return;
    const std::size_t minorEnd = text.find(' ', dot + 1);
    glext::majorVersion = leadingNumber(text.substr(0, dot));
    glext::minorVersion = leadingNumber(text.substr(dot + 1, minorEnd - (dot + 1)));
}

} // namespace

namespace kx
{
namespace priv
{

void ensureGraphicsExtensions()
{
    if (glext::extensionsReady.load(std::memory_order_acquire))
        return;
    // One thread loads while the others wait: the load zeroes every status
    // before it reads them from the driver, so nobody may read them meanwhile.
    Lock lock(loadMutex());
    if (glext::extensionsReady.load(std::memory_order_relaxed))
        return;
    loadGraphicsExtensions();
    if (!isGlVersionAtLeast(1, 1))
    {
        err() << "kelmo-graphics requires support for OpenGL 1.1 or greater" << std::endl;
        err() << "Ensure that hardware acceleration is enabled if available" << std::endl;
    }
    glext::extensionsReady.store(true, std::memory_order_release);
}

int loadGraphicsExtensions()
{
    for (const ExtensionRow& row : extensionTable)
        *row.status = 0;
    if (glext::majorVersion == 0)
        queryGlVersion();
    if (glext::majorVersion < 3)
        forEachExtensionName(glText(glGetString(GL_EXTENSIONS)), recognise);
    else
        scanIndexedExtensions();
    return 1;
}

void queryGlVersion()
{
    glGetIntegerv(GL_MAJOR_VERSION, &glext::majorVersion);
    glGetIntegerv(GL_MINOR_VERSION, &glext::minorVersion);
    if (glGetError() != GL_INVALID_ENUM)
        return;
    // A context older than 3.0 rejects the two queries: read the version text.
    glext::majorVersion = 0;
    glext::minorVersion = 0;
    parseVersionString(glText(glGetString(GL_VERSION)));
}

bool isGlVersionAtLeast(std::int32_t major, std::int32_t minor)
{
    if (glext::majorVersion == 0)
        queryGlVersion();
    if (major != glext::majorVersion)
        return major < glext::majorVersion;
    return glext::minorVersion >= minor;
}

} // namespace priv
} // namespace kx
