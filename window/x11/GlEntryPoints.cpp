// Entry points of the current context, for GLX and EGL alike.
#include "GlEntryPoints.hpp"

#include <GL/gl.h>

#include <dlfcn.h>

#include <cstring>

#ifndef GL_NUM_EXTENSIONS
// Some systems' gl.h stops short of the OpenGL 3.0 names; the guard keeps the header's own
// definition where there is one.
#define GL_NUM_EXTENSIONS 0x821D
#endif

namespace kx::priv::x11
{
namespace
{
// A function that OpenGL has from a version on, or that an extension brings
// (either may be absent: version 0.0, null extension).
struct FunctionRow
{
    const char* name;
    // The lowest version that brings the function by itself. A major of 0 means that no version
    // does, and offered() then goes by the extensions alone.
    unsigned major;
    unsigned minor;
    const char* extension;
    const char* otherExtension;
};

// A name in this table is answered only through offered(); a name left out goes to dlsym instead,
// with no look at the context, so a new row changes how its name is resolved. The search takes the
// first row of a name, so both conditions of a function belong in one row, as for
// glBindFramebuffer: version 3.0, or GL_ARB_framebuffer_object on an older context.
constexpr FunctionRow functionTable[] = {
    {"glGetStringi", 3, 0, nullptr, nullptr},
    // Multitexturing
    {"glActiveTextureARB", 0, 0, "GL_ARB_multitexture", nullptr},
    {"glClientActiveTextureARB", 0, 0, "GL_ARB_multitexture", nullptr},
    {"glActiveTexture", 1, 3, nullptr, nullptr},
    {"glClientActiveTexture", 1, 3, nullptr, nullptr},
    // Blending
    {"glBlendEquationEXT", 0, 0, "GL_EXT_blend_minmax", nullptr},
    {"glBlendEquation", 1, 4, "GL_ARB_imaging", nullptr},
    {"glBlendFuncSeparateEXT", 0, 0, "GL_EXT_blend_func_separate", nullptr},
    {"glBlendFuncSeparate", 1, 4, nullptr, nullptr},
    {"glBlendEquationSeparateEXT", 0, 0, "GL_EXT_blend_equation_separate", nullptr},
    {"glBlendEquationSeparate", 2, 0, nullptr, nullptr},
    // Shader objects
    {"glAttachObjectARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glCompileShaderARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glCreateProgramObjectARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glCreateShaderObjectARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glDeleteObjectARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glDetachObjectARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetActiveUniformARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetAttachedObjectsARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetHandleARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetInfoLogARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetObjectParameterfvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetObjectParameterivARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetShaderSourceARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetUniformLocationARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetUniformfvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glGetUniformivARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glLinkProgramARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glShaderSourceARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform1fARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform1fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform1iARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform1ivARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform2fARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform2fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform2iARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform2ivARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform3fARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform3fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform3iARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform3ivARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform4fARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform4fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform4iARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniform4ivARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniformMatrix2fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniformMatrix3fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUniformMatrix4fvARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glUseProgramObjectARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glValidateProgramARB", 0, 0, "GL_ARB_shader_objects", nullptr},
    {"glBindAttribLocationARB", 0, 0, "GL_ARB_vertex_shader", nullptr},
    {"glGetActiveAttribARB", 0, 0, "GL_ARB_vertex_shader", nullptr},
    {"glGetAttribLocationARB", 0, 0, "GL_ARB_vertex_shader", nullptr},
    {"glCreateShader", 2, 0, nullptr, nullptr},
    {"glCreateProgram", 2, 0, nullptr, nullptr},
    {"glShaderSource", 2, 0, nullptr, nullptr},
    {"glCompileShader", 2, 0, nullptr, nullptr},
    {"glAttachShader", 2, 0, nullptr, nullptr},
    {"glLinkProgram", 2, 0, nullptr, nullptr},
    {"glUseProgram", 2, 0, nullptr, nullptr},
    {"glDeleteShader", 2, 0, nullptr, nullptr},
    {"glDeleteProgram", 2, 0, nullptr, nullptr},
    {"glGetUniformLocation", 2, 0, nullptr, nullptr},
    // Framebuffer objects
    {"glBindFramebufferEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glBindRenderbufferEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glCheckFramebufferStatusEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glDeleteFramebuffersEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glDeleteRenderbuffersEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glFramebufferRenderbufferEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glFramebufferTexture1DEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glFramebufferTexture2DEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glFramebufferTexture3DEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glGenFramebuffersEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glGenRenderbuffersEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glGenerateMipmapEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glGetFramebufferAttachmentParameterivEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glGetRenderbufferParameterivEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glIsFramebufferEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glIsRenderbufferEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glRenderbufferStorageEXT", 0, 0, "GL_EXT_framebuffer_object", nullptr},
    {"glBindFramebuffer", 3, 0, "GL_ARB_framebuffer_object", nullptr},
    {"glGenFramebuffers", 3, 0, "GL_ARB_framebuffer_object", nullptr},
    {"glDeleteFramebuffers", 3, 0, "GL_ARB_framebuffer_object", nullptr},
    {"glFramebufferTexture2D", 3, 0, "GL_ARB_framebuffer_object", nullptr},
    {"glCheckFramebufferStatus", 3, 0, "GL_ARB_framebuffer_object", nullptr},
    {"glGenerateMipmap", 3, 0, "GL_ARB_framebuffer_object", nullptr},
    // Buffers and debugging
    {"glGenBuffers", 1, 5, nullptr, nullptr},
    {"glBindBuffer", 1, 5, nullptr, nullptr},
    {"glBufferData", 1, 5, nullptr, nullptr},
    {"glDeleteBuffers", 1, 5, nullptr, nullptr},
    {"glGenBuffersARB", 0, 0, "GL_ARB_vertex_buffer_object", nullptr},
    {"glBindBufferARB", 0, 0, "GL_ARB_vertex_buffer_object", nullptr},
    {"glGenVertexArrays", 3, 0, "GL_ARB_vertex_array_object", nullptr},
    {"glBindVertexArray", 3, 0, "GL_ARB_vertex_array_object", nullptr},
    {"glDebugMessageCallback", 4, 3, "GL_KHR_debug", nullptr},
    {"glDebugMessageCallbackARB", 0, 0, "GL_ARB_debug_output", nullptr},
};

using GetStringi = const GLubyte* (*)(GLenum, GLuint);

// Finds a name in a space-separated list as a whole word, where a plain strstr would also accept a
// longer name that contains it. Looking for "AB" in "AB_C AB", the match at 0 is followed by '_'
// and refused, the search resumes one character on, and the match at 5 stands between a space and
// the end. A null list holds nothing.
bool listNames(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* found = list ? std::strstr(list, name) : nullptr; found != nullptr;
         found = std::strstr(found + 1, name))
        if ((found == list || found[-1] == ' ') && (found[length] == ' ' || found[length] == '\0'))
            return true;
    return false;
}

// From 3.0 on a core context lists its extensions one by one alone.
bool contextHasExtension(const char* name, unsigned major, AddressLookup lookUp)
{
    if (name == nullptr)
        return false;
    // Also taken when the version could not be read, as major is then 0. Below 3.0 the whole list
    // comes as one string.
    if (major < 3)
        return listNames(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
    // Asked of lookUp directly: the version test above has already shown that the context has
    // glGetStringi, which came with 3.0.
    const auto getStringi = reinterpret_cast<GetStringi>(lookUp("glGetStringi"));
    // Stays 0 if the query fails and writes nothing, so the loop then does not run.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; getStringi != nullptr && i < count; ++i)
    {
        const auto* each = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, GLuint(i)));
        if (each != nullptr && std::strcmp(each, name) == 0)
            return true;
    }
    return false;
}

// The current context's version from its version string ("<major>.<minor>").
void contextVersion(unsigned& major, unsigned& minor)
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    major = 0;
    minor = 0;
    // The tests run left to right and stop at the first mismatch, so no character past the end of
    // a short string is read. Text before the number, as in "OpenGL ES 3.2", leaves 0.0, and then
    // no row passes by its version.
    if (version == nullptr || version[0] < '0' || version[0] > '9' || version[1] != '.')
        return;
    major = static_cast<unsigned>(version[0] - '0');
    // "4.6.0" gives 4 and 6; what follows the minor digit is not looked at. A missing digit leaves
    // a minor of 0.
    if (version[2] >= '0' && version[2] <= '9')
        minor = static_cast<unsigned>(version[2] - '0');
}

// Decides whether the current context brings the row's function, by version first and then by
// either extension. The version is read anew on each call, since the answer belongs to the context
// current now and another may have been current at the last call.
bool offered(const FunctionRow& row, AddressLookup lookUp)
{
    unsigned major = 0;
    unsigned minor = 0;
    contextVersion(major, minor);
    // Without the test for 0, an extension-only row would pass on a 3.0 context just because 3 is
    // above 0. For glBlendEquation (1.4), a 2.1 context passes on the major number, a 1.4 one on
    // the minor, and a 1.3 one has to list GL_ARB_imaging.
    const bool byVersion =
        row.major != 0 && (major > row.major || (major == row.major && minor >= row.minor));
    return byVersion || contextHasExtension(row.extension, major, lookUp) ||
           contextHasExtension(row.otherExtension, major, lookUp);
}
} // namespace

// An address from lookUp does not show that the context can run the function, so lookUp(name) is
// called only after offered() has agreed.
GlFunctionPointer offeredFunction(const char* name, AddressLookup lookUp, bool contextCurrent)
{
    if (name == nullptr)
        return nullptr;
    // A listed name is settled here, with null if no context is current or the current one does
    // not bring the function. It never falls through to dlsym, which could find an export
    // regardless of the context.
    for (const FunctionRow& row : functionTable)
        if (std::strcmp(row.name, name) == 0)
            return contextCurrent && offered(row, lookUp) ? lookUp(name) : nullptr;
    // Names outside the table, such as glClear, are searched among the libraries loaded with
    // global visibility; this needs no current context.
    return reinterpret_cast<GlFunctionPointer>(dlsym(RTLD_DEFAULT, name));
}

} // namespace kx::priv::x11
