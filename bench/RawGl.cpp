/*
 * Gives reference drawing code a small pbuffer and OpenGL context that exist beside whatever the
 * caller has current. Construction makes both, fetches the functions while the new context is
 * current and lets a local keeper restore the earlier binding. Uploading, setting state and
 * pointing arrays act on the current context, so they belong inside a Binding.
 */
#include "RawGl.hpp"

#include <EGL/eglext.h>

#include <cstdio>

namespace bench
{
namespace
{

// F is deduced from the member being filled, which supplies the type for the cast. A missing
// function is reported and its pointer stays null.
template <typename F> void fetch(F& function, const char* name, const char* who)
{
    function = reinterpret_cast<F>(eglGetProcAddress(name));
    if (function == nullptr)
        std::fprintf(stderr, "%s: no %s\n", who, name);
}

RawGl loadRawGl(const char* who)
{
    RawGl gl{};
// KELMO_BENCH_FETCH(Clear) becomes fetch(gl.Clear, "glClear", who), so a member's name must be the
// OpenGL name without its prefix.
#define KELMO_BENCH_FETCH(name) fetch(gl.name, "gl" #name, who)
    KELMO_BENCH_FETCH(ClearColor);
    KELMO_BENCH_FETCH(Clear);
    KELMO_BENCH_FETCH(Enable);
    KELMO_BENCH_FETCH(BlendFuncSeparate);
    KELMO_BENCH_FETCH(EnableClientState);
    KELMO_BENCH_FETCH(Viewport);
    KELMO_BENCH_FETCH(MatrixMode);
    KELMO_BENCH_FETCH(LoadIdentity);
    KELMO_BENCH_FETCH(LoadMatrixf);
    KELMO_BENCH_FETCH(Ortho);
    KELMO_BENCH_FETCH(GenTextures);
    KELMO_BENCH_FETCH(DeleteTextures);
    KELMO_BENCH_FETCH(BindTexture);
    KELMO_BENCH_FETCH(TexParameteri);
    KELMO_BENCH_FETCH(TexImage2D);
    KELMO_BENCH_FETCH(VertexPointer);
    KELMO_BENCH_FETCH(ColorPointer);
    KELMO_BENCH_FETCH(TexCoordPointer);
    KELMO_BENCH_FETCH(DrawArrays);
    KELMO_BENCH_FETCH(ReadPixels);
#undef KELMO_BENCH_FETCH
    return gl;
}

} // namespace

EglBindingKeeper::EglBindingKeeper()
    : display(eglGetCurrentDisplay()), draw(eglGetCurrentSurface(EGL_DRAW)),
      read(eglGetCurrentSurface(EGL_READ)), context(eglGetCurrentContext())
{
}

EglBindingKeeper::~EglBindingKeeper()
{
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, draw, read, context);
}

RawSurface::RawSurface(int width, int height, const char* who)
{
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    eglInitialize(display, nullptr, nullptr);
    // EGL starts each thread on OpenGL ES, and eglCreateContext follows this setting, so it has to
    // come before the context is made.
    eglBindAPI(EGL_OPENGL_API);
    // Declared before eglMakeCurrent so that it records the caller's binding; it goes out of scope
    // only after the functions are fetched.
    EglBindingKeeper keeper;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL treats the colour sizes as minimums; the first matching configuration is taken.
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (!eglMakeCurrent(display, surface, surface, context))
        std::fprintf(stderr, "%s: no context (error 0x%x)\n", who, eglGetError());
    functions = loadRawGl(who);
}

// The display stays initialized, because eglTerminate would also end whatever else in the process
// uses the same display.
RawSurface::~RawSurface()
{
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
}

// The keeper member is constructed before this body runs, so it holds the caller's binding and not
// the one set here.
RawSurface::Binding::Binding(const RawSurface& raw)
{
    eglMakeCurrent(raw.display, raw.surface, raw.surface, raw.context);
}

GLuint RawSurface::upload(int width, int height, const void* rgba) const
{
    GLuint texture = 0;
    functions.GenTextures(1, &texture);
    functions.BindTexture(GL_TEXTURE_2D, texture);
    functions.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    functions.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 is uploaded, while OpenGL's initial minifying filter expects mipmaps; without
    // this line the texture would be incomplete and not sampled.
    functions.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    functions.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    functions.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba);
    return texture;
}

void RawSurface::setUpTwoDimensions(int width, int height) const
{
    functions.Enable(GL_TEXTURE_2D);
    functions.Enable(GL_BLEND);
    // Alpha has its own factors: source alpha 0.5 over destination alpha 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    functions.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
    functions.Viewport(0, 0, width, height);
    functions.MatrixMode(GL_PROJECTION);
    functions.LoadIdentity();
    functions.Ortho(0, width, height, 0, -1, 1);
    functions.MatrixMode(GL_MODELVIEW);
    functions.LoadIdentity();
    functions.EnableClientState(GL_VERTEX_ARRAY);
    functions.EnableClientState(GL_COLOR_ARRAY);
    functions.EnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// OpenGL keeps these addresses and reads the memory at each draw, so the vertices must stay alive
// and in place until then.
void RawSurface::pointArraysAt(const RawVertex* vertices) const
{
    functions.VertexPointer(2, GL_FLOAT, sizeof(RawVertex), &vertices[0].x);
    functions.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RawVertex), &vertices[0].colour);
    functions.TexCoordPointer(2, GL_FLOAT, sizeof(RawVertex), &vertices[0].u);
}

} // namespace bench
