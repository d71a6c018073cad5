// The OpenGL functions the references call, fetched from the driver as any
// program without an import library would: the fixed-function ones of
// OpenGL 1.1, framebuffer objects and GLSL programs.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace bench
{

struct Gl
{
    void(APIENTRY* clearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(APIENTRY* clear)(GLbitfield);
    void(APIENTRY* enable)(GLenum);
    void(APIENTRY* blendFuncSeparate)(GLenum, GLenum, GLenum, GLenum);
    void(APIENTRY* enableClientState)(GLenum);
    void(APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* matrixMode)(GLenum);
    void(APIENTRY* loadIdentity)();
    void(APIENTRY* loadMatrixf)(const GLfloat*);
    void(APIENTRY* ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    void(APIENTRY* genTextures)(GLsizei, GLuint*);
    void(APIENTRY* bindTexture)(GLenum, GLuint);
    void(APIENTRY* texParameteri)(GLenum, GLenum, GLint);
    void(APIENTRY* texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                               const void*);
    void(APIENTRY* vertexPointer)(GLint, GLenum, GLsizei, const void*);
    void(APIENTRY* colorPointer)(GLint, GLenum, GLsizei, const void*);
    void(APIENTRY* texCoordPointer)(GLint, GLenum, GLsizei, const void*);
    void(APIENTRY* drawArrays)(GLenum, GLint, GLsizei);
    void(APIENTRY* readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    void(APIENTRY* pixelStorei)(GLenum, GLint);
    void(APIENTRY* deleteTextures)(GLsizei, const GLuint*);
    void(APIENTRY* getTexImage)(GLenum, GLint, GLenum, GLenum, void*);
    void(APIENTRY* genFramebuffers)(GLsizei, GLuint*);
    void(APIENTRY* bindFramebuffer)(GLenum, GLuint);
    void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    GLenum(APIENTRY* checkFramebufferStatus)(GLenum);
    GLuint(APIENTRY* createShader)(GLenum);
    void(APIENTRY* shaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    void(APIENTRY* compileShader)(GLuint);
    GLuint(APIENTRY* createProgram)();
    void(APIENTRY* attachShader)(GLuint, GLuint);
    void(APIENTRY* linkProgram)(GLuint);
    void(APIENTRY* getProgramiv)(GLuint, GLenum, GLint*);
    void(APIENTRY* useProgram)(GLuint);
    GLint(APIENTRY* getUniformLocation)(GLuint, const GLchar*);
    void(APIENTRY* uniform1f)(GLint, GLfloat);
    void(APIENTRY* uniform1i)(GLint, GLint);
};

// Every function fetched with eglGetProcAddress; a missing one is null, after
// a line on the standard error stream.
Gl loadGl();

} // namespace bench
