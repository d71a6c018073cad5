// What the raw reference programs of the 1 x 1 and text rows share: the
// OpenGL 1.1 functions they call, fetched from the driver through EGL (the
// process's own gl* names are the stand-in's), their vertex layout, and a
// pbuffer with a context of its own that is made current for their work and
// the caller's binding put back afterwards.
#pragma once

#define EGL_NO_X11
#include <EGL/egl.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace bench
{

struct RawGl
{
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(APIENTRY* Clear)(GLbitfield);
    void(APIENTRY* Enable)(GLenum);
    void(APIENTRY* BlendFuncSeparate)(GLenum, GLenum, GLenum, GLenum);
    void(APIENTRY* EnableClientState)(GLenum);
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* MatrixMode)(GLenum);
    void(APIENTRY* LoadIdentity)();
    void(APIENTRY* LoadMatrixf)(const GLfloat*);
    void(APIENTRY* Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    void(APIENTRY* GenTextures)(GLsizei, GLuint*);
    void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
    void(APIENTRY* BindTexture)(GLenum, GLuint);
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                               const void*);
    void(APIENTRY* VertexPointer)(GLint, GLenum, GLsizei, const void*);
    void(APIENTRY* ColorPointer)(GLint, GLenum, GLsizei, const void*);
    void(APIENTRY* TexCoordPointer)(GLint, GLenum, GLsizei, const void*);
    void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
    void(APIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
};

struct RawVertex
{
    float x, y;
    std::uint8_t colour[4];
    float u, v;
};

// Puts back the EGL binding it found.
class EglBindingKeeper
{
public:
    EglBindingKeeper();
    ~EglBindingKeeper();
    EglBindingKeeper(const EglBindingKeeper&) = delete;
    EglBindingKeeper& operator=(const EglBindingKeeper&) = delete;

private:
    EGLDisplay display;
    EGLSurface draw;
    EGLSurface read;
    EGLContext context;
};

// A width x height pbuffer of 8-bit RGBA on Mesa's surfaceless display with
// an OpenGL context of its own, and the functions fetched for it. Work goes
// inside a Binding, which makes the context current and puts the caller's
// binding back when it ends.
class RawSurface
{
public:
    RawSurface(int width, int height, const char* who);
    ~RawSurface();
    RawSurface(const RawSurface&) = delete;
    RawSurface& operator=(const RawSurface&) = delete;

    class Binding
    {
    public:
        explicit Binding(const RawSurface& surface);

    private:
        EglBindingKeeper keeper;
    };

    const RawGl& gl() const { return functions; }
    // A texture of RGBA texels that does not repeat, sampled at its texels
    // (the library's defaults), left bound.
    GLuint upload(int width, int height, const void* rgba) const;
    // The library's default state over the whole surface: textures and
    // alpha blending that keeps the destination's alpha, a projection of
    // one unit a pixel with y down, the three arrays enabled. The model-view
    // matrix is left current.
    void setUpTwoDimensions(int width, int height) const;
    // Points the three arrays at `vertices`.
    void pointArraysAt(const RawVertex* vertices) const;

private:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    RawGl functions{};
};

} // namespace bench
