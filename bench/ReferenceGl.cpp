/*
 * Fills a table of OpenGL function pointers by asking EGL for each one by name. A small template
 * casts the untyped result to the type of the member it fills. Nothing is cached here, so each
 * call looks the names up again and returns a table of its own.
 */
#include "ReferenceGl.hpp"

#define EGL_NO_X11
#include <EGL/egl.h>

#include <cstdio>

namespace bench
{
namespace
{

// The cast takes its signature from the member, so the compiler cannot notice a declaration that
// differs from the driver's function.
template <typename F> void fetch(F& function, const char* name)
{
    function = reinterpret_cast<F>(eglGetProcAddress(name));
    if (function == nullptr)
        std::fprintf(stderr, "reference: no %s\n", name);
}

} // namespace

Gl loadGl()
{
    Gl gl{};
    fetch(gl.clearColor, "glClearColor");
    fetch(gl.clear, "glClear");
    fetch(gl.enable, "glEnable");
    fetch(gl.blendFuncSeparate, "glBlendFuncSeparate");
    fetch(gl.enableClientState, "glEnableClientState");
    fetch(gl.viewport, "glViewport");
    fetch(gl.matrixMode, "glMatrixMode");
    fetch(gl.loadIdentity, "glLoadIdentity");
    fetch(gl.loadMatrixf, "glLoadMatrixf");
    fetch(gl.ortho, "glOrtho");
    fetch(gl.genTextures, "glGenTextures");
    fetch(gl.bindTexture, "glBindTexture");
    fetch(gl.texParameteri, "glTexParameteri");
    fetch(gl.texImage2D, "glTexImage2D");
    fetch(gl.vertexPointer, "glVertexPointer");
    fetch(gl.colorPointer, "glColorPointer");
    fetch(gl.texCoordPointer, "glTexCoordPointer");
    fetch(gl.drawArrays, "glDrawArrays");
    fetch(gl.readPixels, "glReadPixels");
    fetch(gl.pixelStorei, "glPixelStorei");
    fetch(gl.deleteTextures, "glDeleteTextures");
    fetch(gl.getTexImage, "glGetTexImage");
    // These are the unsuffixed names, yet they accept the callers' _EXT constants, since both
    // spellings have the same values.
    fetch(gl.genFramebuffers, "glGenFramebuffers");
    fetch(gl.bindFramebuffer, "glBindFramebuffer");
    fetch(gl.framebufferTexture2D, "glFramebufferTexture2D");
    fetch(gl.checkFramebufferStatus, "glCheckFramebufferStatus");
    // The same holds for shaders: GL_FRAGMENT_SHADER_ARB and GL_OBJECT_LINK_STATUS_ARB equal the
    // constants the unsuffixed functions take.
    fetch(gl.createShader, "glCreateShader");
    fetch(gl.shaderSource, "glShaderSource");
    fetch(gl.compileShader, "glCompileShader");
    fetch(gl.createProgram, "glCreateProgram");
    fetch(gl.attachShader, "glAttachShader");
    fetch(gl.linkProgram, "glLinkProgram");
    fetch(gl.getProgramiv, "glGetProgramiv");
    fetch(gl.useProgram, "glUseProgram");
    fetch(gl.getUniformLocation, "glGetUniformLocation");
    fetch(gl.uniform1f, "glUniform1f");
    fetch(gl.uniform1i, "glUniform1i");
    return gl;
}

} // namespace bench
