// The OpenGL extensions the graphics module uses beyond OpenGL 1.1: their
// tokens, the entry points they bring, and which of them the driver offers.
#pragma once

#include <GlHeaders.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>

// Tokens past OpenGL 1.1, with their registered values.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_FUNC_ADD_EXT
#define GL_FUNC_ADD_EXT 0x8006
#endif
#ifndef GL_MIN_EXT
#define GL_MIN_EXT 0x8007
#endif
#ifndef GL_MAX_EXT
#define GL_MAX_EXT 0x8008
#endif
#ifndef GL_FUNC_SUBTRACT_EXT
#define GL_FUNC_SUBTRACT_EXT 0x800A
#endif
#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#endif
#ifndef GL_TEXTURE1_ARB
#define GL_TEXTURE1_ARB 0x84C1
#endif
#ifndef GL_ACTIVE_TEXTURE_ARB
#define GL_ACTIVE_TEXTURE_ARB 0x84E0
#endif
#ifndef GL_CLIENT_ACTIVE_TEXTURE_ARB
#define GL_CLIENT_ACTIVE_TEXTURE_ARB 0x84E1
#endif
#ifndef GL_MAJOR_VERSION
#define GL_MAJOR_VERSION 0x821B
#endif
#ifndef GL_MINOR_VERSION
#define GL_MINOR_VERSION 0x821C
#endif
#ifndef GL_NUM_EXTENSIONS
#define GL_NUM_EXTENSIONS 0x821D
#endif
#ifndef GL_FRAGMENT_SHADER_ARB
#define GL_FRAGMENT_SHADER_ARB 0x8B30
#endif
#ifndef GL_VERTEX_SHADER_ARB
#define GL_VERTEX_SHADER_ARB 0x8B31
#endif
#ifndef GL_OBJECT_COMPILE_STATUS_ARB
#define GL_OBJECT_COMPILE_STATUS_ARB 0x8B81
#endif
#ifndef GL_OBJECT_LINK_STATUS_ARB
#define GL_OBJECT_LINK_STATUS_ARB 0x8B82
#endif
#ifndef GL_PROGRAM_OBJECT_ARB
#define GL_PROGRAM_OBJECT_ARB 0x8B40
#endif
#ifndef GL_OBJECT_INFO_LOG_LENGTH_ARB
#define GL_OBJECT_INFO_LOG_LENGTH_ARB 0x8B84
#endif
#ifndef GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB
#define GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB 0x8B4D
#endif
#ifndef GL_FRAMEBUFFER_EXT
#define GL_FRAMEBUFFER_EXT 0x8D40
#endif
#ifndef GL_PIXEL_PACK_BUFFER_BINDING_ARB
#define GL_PIXEL_PACK_BUFFER_BINDING_ARB 0x88ED
#endif
#ifndef GL_FRAMEBUFFER_BINDING_EXT
#define GL_FRAMEBUFFER_BINDING_EXT 0x8CA6
#endif
#ifndef GL_COLOR_ATTACHMENT0_EXT
#define GL_COLOR_ATTACHMENT0_EXT 0x8CE0
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE_EXT
#define GL_FRAMEBUFFER_COMPLETE_EXT 0x8CD5
#endif

namespace kx
{
namespace priv
{
namespace glext
{

using GLhandleARB = unsigned int;
using GLcharARB = char;

// Whether the driver offers each extension: 0 when it is not listed (or
// nothing was loaded yet), 1 when it is listed and all its entry points were
// found, 1 + n when n of them are missing. Any non-zero value counts as
// present. Written by the one load of the process, read freely afterwards.
extern std::int32_t SGIS_texture_edge_clamp;
extern std::int32_t EXT_blend_minmax;
extern std::int32_t EXT_blend_subtract;
extern std::int32_t ARB_multitexture;
extern std::int32_t EXT_blend_func_separate;
extern std::int32_t ARB_shading_language_100;
extern std::int32_t ARB_shader_objects;
extern std::int32_t ARB_vertex_shader;
extern std::int32_t ARB_fragment_shader;
extern std::int32_t ARB_texture_non_power_of_two;
extern std::int32_t EXT_blend_equation_separate;
extern std::int32_t EXT_framebuffer_object;

// The extensions' entry points; null until loaded and when the driver lacks
// them.

// GL_EXT_blend_minmax
extern void(APIENTRY* glBlendEquationEXT)(GLenum mode);

// GL_ARB_multitexture
extern void(APIENTRY* glActiveTextureARB)(GLenum texture);
extern void(APIENTRY* glClientActiveTextureARB)(GLenum texture);

// GL_EXT_blend_func_separate
extern void(APIENTRY* glBlendFuncSeparateEXT)(GLenum sourceColor, GLenum destinationColor,
                                              GLenum sourceAlpha, GLenum destinationAlpha);

// GL_ARB_shader_objects
extern void(APIENTRY* glAttachObjectARB)(GLhandleARB container, GLhandleARB object);
extern void(APIENTRY* glCompileShaderARB)(GLhandleARB shader);
extern GLhandleARB(APIENTRY* glCreateProgramObjectARB)();
extern GLhandleARB(APIENTRY* glCreateShaderObjectARB)(GLenum shaderType);
extern void(APIENTRY* glDeleteObjectARB)(GLhandleARB object);
extern void(APIENTRY* glDetachObjectARB)(GLhandleARB container, GLhandleARB attached);
extern void(APIENTRY* glGetActiveUniformARB)(GLhandleARB program, GLuint index, GLsizei maxLength,
                                             GLsizei* length, GLint* size, GLenum* type,
                                             GLcharARB* name);
extern void(APIENTRY* glGetAttachedObjectsARB)(GLhandleARB container, GLsizei maxCount,
                                               GLsizei* count, GLhandleARB* objects);
extern GLhandleARB(APIENTRY* glGetHandleARB)(GLenum pname);
extern void(APIENTRY* glGetInfoLogARB)(GLhandleARB object, GLsizei maxLength, GLsizei* length,
                                       GLcharARB* infoLog);
extern void(APIENTRY* glGetObjectParameterfvARB)(GLhandleARB object, GLenum pname, GLfloat* params);
extern void(APIENTRY* glGetObjectParameterivARB)(GLhandleARB object, GLenum pname, GLint* params);
extern void(APIENTRY* glGetShaderSourceARB)(GLhandleARB object, GLsizei maxLength, GLsizei* length,
                                            GLcharARB* source);
extern GLint(APIENTRY* glGetUniformLocationARB)(GLhandleARB program, const GLcharARB* name);
extern void(APIENTRY* glGetUniformfvARB)(GLhandleARB program, GLint location, GLfloat* params);
extern void(APIENTRY* glGetUniformivARB)(GLhandleARB program, GLint location, GLint* params);
extern void(APIENTRY* glLinkProgramARB)(GLhandleARB program);
extern void(APIENTRY* glShaderSourceARB)(GLhandleARB shader, GLsizei count,
                                         const GLcharARB** strings, const GLint* lengths);
extern void(APIENTRY* glUniform1fARB)(GLint location, GLfloat v0);
extern void(APIENTRY* glUniform1fvARB)(GLint location, GLsizei count, const GLfloat* value);
extern void(APIENTRY* glUniform1iARB)(GLint location, GLint v0);
extern void(APIENTRY* glUniform1ivARB)(GLint location, GLsizei count, const GLint* value);
extern void(APIENTRY* glUniform2fARB)(GLint location, GLfloat v0, GLfloat v1);
extern void(APIENTRY* glUniform2fvARB)(GLint location, GLsizei count, const GLfloat* value);
extern void(APIENTRY* glUniform2iARB)(GLint location, GLint v0, GLint v1);
extern void(APIENTRY* glUniform2ivARB)(GLint location, GLsizei count, const GLint* value);
extern void(APIENTRY* glUniform3fARB)(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
extern void(APIENTRY* glUniform3fvARB)(GLint location, GLsizei count, const GLfloat* value);
extern void(APIENTRY* glUniform3iARB)(GLint location, GLint v0, GLint v1, GLint v2);
extern void(APIENTRY* glUniform3ivARB)(GLint location, GLsizei count, const GLint* value);
extern void(APIENTRY* glUniform4fARB)(GLint location, GLfloat v0, GLfloat v1, GLfloat v2,
                                      GLfloat v3);
extern void(APIENTRY* glUniform4fvARB)(GLint location, GLsizei count, const GLfloat* value);
extern void(APIENTRY* glUniform4iARB)(GLint location, GLint v0, GLint v1, GLint v2, GLint v3);
extern void(APIENTRY* glUniform4ivARB)(GLint location, GLsizei count, const GLint* value);
extern void(APIENTRY* glUniformMatrix2fvARB)(GLint location, GLsizei count, GLboolean transpose,
                                             const GLfloat* value);
extern void(APIENTRY* glUniformMatrix3fvARB)(GLint location, GLsizei count, GLboolean transpose,
                                             const GLfloat* value);
extern void(APIENTRY* glUniformMatrix4fvARB)(GLint location, GLsizei count, GLboolean transpose,
                                             const GLfloat* value);
extern void(APIENTRY* glUseProgramObjectARB)(GLhandleARB program);
extern void(APIENTRY* glValidateProgramARB)(GLhandleARB program);

// GL_ARB_vertex_shader
extern void(APIENTRY* glBindAttribLocationARB)(GLhandleARB program, GLuint index,
                                               const GLcharARB* name);
extern void(APIENTRY* glGetActiveAttribARB)(GLhandleARB program, GLuint index, GLsizei maxLength,
                                            GLsizei* length, GLint* size, GLenum* type,
                                            GLcharARB* name);
extern GLint(APIENTRY* glGetAttribLocationARB)(GLhandleARB program, const GLcharARB* name);

// GL_EXT_blend_equation_separate
extern void(APIENTRY* glBlendEquationSeparateEXT)(GLenum modeColor, GLenum modeAlpha);

// GL_EXT_framebuffer_object
extern void(APIENTRY* glBindFramebufferEXT)(GLenum target, GLuint framebuffer);
extern void(APIENTRY* glBindRenderbufferEXT)(GLenum target, GLuint renderbuffer);
extern GLenum(APIENTRY* glCheckFramebufferStatusEXT)(GLenum target);
extern void(APIENTRY* glDeleteFramebuffersEXT)(GLsizei n, const GLuint* framebuffers);
extern void(APIENTRY* glDeleteRenderbuffersEXT)(GLsizei n, const GLuint* renderbuffers);
extern void(APIENTRY* glFramebufferRenderbufferEXT)(GLenum target, GLenum attachment,
                                                    GLenum renderbufferTarget, GLuint renderbuffer);
extern void(APIENTRY* glFramebufferTexture1DEXT)(GLenum target, GLenum attachment,
                                                 GLenum textureTarget, GLuint texture, GLint level);
extern void(APIENTRY* glFramebufferTexture2DEXT)(GLenum target, GLenum attachment,
                                                 GLenum textureTarget, GLuint texture, GLint level);
extern void(APIENTRY* glFramebufferTexture3DEXT)(GLenum target, GLenum attachment,
                                                 GLenum textureTarget, GLuint texture, GLint level,
                                                 GLint zOffset);
extern void(APIENTRY* glGenFramebuffersEXT)(GLsizei n, GLuint* framebuffers);
extern void(APIENTRY* glGenRenderbuffersEXT)(GLsizei n, GLuint* renderbuffers);
extern void(APIENTRY* glGenerateMipmapEXT)(GLenum target);
extern void(APIENTRY* glGetFramebufferAttachmentParameterivEXT)(GLenum target, GLenum attachment,
                                                                GLenum pname, GLint* params);
extern void(APIENTRY* glGetRenderbufferParameterivEXT)(GLenum target, GLenum pname, GLint* params);
extern GLboolean(APIENTRY* glIsFramebufferEXT)(GLuint framebuffer);
extern GLboolean(APIENTRY* glIsRenderbufferEXT)(GLuint renderbuffer);
extern void(APIENTRY* glRenderbufferStorageEXT)(GLenum target, GLenum internalFormat, GLsizei width,
                                                GLsizei height);

// The OpenGL version of the context the version was read in; a major
// version of 0 means it has not been read (or could not be).
extern std::int32_t majorVersion;
extern std::int32_t minorVersion;

// Set once ensureGraphicsExtensions has completed; the statuses, pointers and
// version read after it was seen set are those of the completed load.
extern std::atomic<bool> extensionsReady;

} // namespace glext

// Loads the extensions once per process, in the context current on the
// calling thread (which must have one), and warns when the context is older
// than OpenGL 1.1. Safe to call from several threads at once: the first one
// loads, the others wait for it.
void ensureGraphicsExtensions();

// Sets every status to 0, then finds the listed extensions and loads their
// entry points. Always returns 1.
int loadGraphicsExtensions();

// Reads the current context's version into the version cache.
void queryGlVersion();

// Whether the cached version (read first if needed) is at least major.minor.
bool isGlVersionAtLeast(std::int32_t major, std::int32_t minor);

} // namespace priv
} // namespace kx
