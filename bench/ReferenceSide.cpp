#include "ReferenceSide.hpp"

#include "ReferenceDecoder.h"

#include "BenchImages.hpp"
#include "ReferenceGl.hpp"
#include "ReferenceRows.hpp"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace bench
{
namespace
{

struct Vertex
{
    float x, y;
    std::uint8_t colour[4];
    float u, v;
};

struct View
{
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    std::vector<std::uint8_t> frame;   // what glReadPixels gives, bottom-up
    std::vector<std::uint8_t> desktop; // the view's pixels on the desktop, top-down
};

// The EGL binding the calling code had, put back when the reference's work
// is done, so that whoever made a context current (the library, which keeps
// its own record of it) finds it still current.
class BindingKeeper
{
public:
    explicit BindingKeeper(EGLDisplay own)
        : display(eglGetCurrentDisplay()), draw(eglGetCurrentSurface(EGL_DRAW)),
          read(eglGetCurrentSurface(EGL_READ)), context(eglGetCurrentContext()), own(own)
    {
    }
    ~BindingKeeper()
    {
        if (fault() == Fault::ReferenceBinding)
            return;
        eglMakeCurrent(display == EGL_NO_DISPLAY ? own : display, draw, read, context);
    }
    BindingKeeper(const BindingKeeper&) = delete;
    BindingKeeper& operator=(const BindingKeeper&) = delete;

private:
    EGLDisplay display;
    EGLSurface draw;
    EGLSurface read;
    EGLContext context;
    EGLDisplay own;
};

// The decoder the library compiles in, built the same way for the reference
// (ReferenceDecoder.c), so that the image rows compare loaders, not
// compilers.
struct PlainDecoder
{
    unsigned char* (*load)(const char*, int*, int*, int*, int) = benchReferenceLoad;
    void (*free)(void*) = benchReferenceFree;
    const char* (*failureReason)() = benchReferenceFailure;
};

const PlainDecoder& plainDecoder()
{
    static const PlainDecoder decoder;
    return decoder;
}

// A picture decoded by stb_image, released with its own free function.
struct Decoded
{
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;

    explicit Decoded(const std::string& file)
    {
        const PlainDecoder& stb = plainDecoder();
        int channels = 0;
        if (stb.load != nullptr)
            pixels = stb.load(file.c_str(), &width, &height, &channels, 4);
        if (pixels == nullptr)
            std::fprintf(stderr, "reference: cannot load %s (%s)\n", file.c_str(),
                         stb.failureReason ? stb.failureReason() : "no decoder");
    }
    ~Decoded()
    {
        if (pixels != nullptr)
            plainDecoder().free(pixels);
    }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
};

float faultShift()
{
    return fault() == Fault::ReferencePixels ? 3.f : 0.f;
}

class ReferenceSide : public Side
{
public:
    explicit ReferenceSide(const Pictures& pictures)
    {
        // The display the stand-in draws on too: Mesa without a window system.
        display =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_API))
            std::fprintf(stderr, "reference: no OpenGL through EGL (error 0x%x)\n", eglGetError());
        BindingKeeper keeper(display);
        // What a 2D program needs and the library's default settings ask
        // for: 8-bit colour with alpha, no depth or stencil buffer.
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
        EGLint count = 0;
        eglChooseConfig(display, configAttributes, &config, 1, &count);
        const EGLint surfaceAttributes[] = {EGL_WIDTH, viewWidth, EGL_HEIGHT, viewHeight, EGL_NONE};
        for (View& view : views)
        {
            view.surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
            view.context = eglCreateContext(display, config, views[0].context, nullptr);
            view.frame.resize(static_cast<std::size_t>(viewWidth) * viewHeight * 4);
            view.desktop.resize(view.frame.size());
        }
        gl = loadGl();
        if (!eglMakeCurrent(display, views[0].surface, views[0].surface, views[0].context))
            std::fprintf(stderr, "reference: no context (error 0x%x)\n", eglGetError());
        uploadPictures(pictures);
        for (int i = 0; i < 2; ++i)
        {
            eglMakeCurrent(display, views[i].surface, views[i].surface, views[i].context);
            setUpState(i == 0 ? texture1 : texture2);
        }
    }

    ~ReferenceSide() override
    {
        rowSide.reset();
        if (rowsContext != EGL_NO_CONTEXT)
            eglDestroyContext(display, rowsContext);
        {
            BindingKeeper keeper(display);
            eglMakeCurrent(display, views[0].surface, views[0].surface, views[0].context);
            for (GLuint name : {texture1, texture2, loaded})
                if (name != 0)
                    gl.deleteTextures(1, &name);
        }
        for (View& view : views)
        {
            eglDestroyContext(display, view.context);
            eglDestroySurface(display, view.surface);
        }
    }

    void demoFrame(long frame) override
    {
        BindingKeeper keeper(display);
        const float t = frameTime(frame);
        const float angle = std::fmod(t * 100, 360.f) * 3.141592654f / 180;
        for (int i = 0; i < 2; ++i)
        {
            View& view = views[i];
            eglMakeCurrent(display, view.surface, view.surface, view.context);
            gl.clearColor(0, 0, 0, 1);
            gl.clear(GL_COLOR_BUFFER_BIT);
            const Size& size = sizes[i];
            if (i == 0)
                quad(size.width * 0.5f + faultShift(), size.height * 0.5f, angle, size.width * 0.5f,
                     size.height * 0.5f, size, 1);
            else
                quad(std::cos(t) * 100 + faultShift(), 0, 0, 0, 0, size, 1);
            gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        for (View& view : views)
        {
            eglMakeCurrent(display, view.surface, view.surface, view.context);
            present(view);
        }
    }

    void spritesFrame(long frame, long n) override
    {
        BindingKeeper keeper(display);
        const float t = frameTime(frame);
        View& view = views[0];
        eglMakeCurrent(display, view.surface, view.surface, view.context);
        gl.clearColor(0, 0, 0, 1);
        gl.clear(GL_COLOR_BUFFER_BIT);
        const Size small{smallSize, smallSize};
        const float part = static_cast<float>(smallSize) / pictureSize;
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, n, t, x, y);
            quad(x + faultShift(), y, 0, 0, 0, small, part);
            gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        present(view);
    }

    // Each sprite's strip as two triangles, all of them in one draw call.
    void batchFrame(long frame, long n) override
    {
        BindingKeeper keeper(display);
        const float t = frameTime(frame);
        View& view = views[0];
        eglMakeCurrent(display, view.surface, view.surface, view.context);
        gl.clearColor(0, 0, 0, 1);
        gl.clear(GL_COLOR_BUFFER_BIT);
        const Size small{smallSize, smallSize};
        const float part = static_cast<float>(smallSize) / pictureSize;
        batch.clear();
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, n, t, x, y);
            quad(x + faultShift(), y, 0, 0, 0, small, part);
            for (int corner : {0, 1, 2, 2, 1, 3})
                batch.push_back(vertices[corner]);
        }
        pointArraysAt(batch.data());
        gl.drawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        pointArraysAt(vertices);
        present(view);
    }

    // stb_image and glTexImage2D, as a program without a library would.
    bool loadTexture(const std::string& file) override
    {
        BindingKeeper keeper(display);
        eglMakeCurrent(display, views[0].surface, views[0].surface, views[0].context);
        if (loaded != 0)
            gl.deleteTextures(1, &loaded);
        loaded = 0;
        const Decoded decoded(file);
        if (decoded.pixels == nullptr)
            return false;
        loaded = upload(decoded.width, decoded.height, decoded.pixels);
        loadedSize = Size{decoded.width, decoded.height};
        gl.bindTexture(GL_TEXTURE_2D, texture1);
        return true;
    }

    // The rows draw in a context of their own over view 0, so that the
    // state they set does not reach the other rows.
    RowSide& rows() override
    {
        if (rowSide)
            return *rowSide;
        rowsContext = eglCreateContext(display, config, views[0].context, nullptr);
        rowSide = makeReferenceRows(
            [this](const std::function<void()>& draw)
            {
                BindingKeeper keeper(display);
                eglMakeCurrent(display, views[0].surface, views[0].surface, rowsContext);
                draw();
                present(views[0]);
            },
            texture1);
        return *rowSide;
    }

    Pixels viewPixels(int index) const override
    {
        const View& view = views[index];
        Pixels pixels{viewWidth, viewHeight, {}};
        pixels.values.resize(view.desktop.size() / 4);
        for (std::size_t i = 0; i < pixels.values.size(); ++i)
        {
            const std::uint8_t* p = &view.desktop[i * 4];
            pixels.values[i] =
                p[2] | (p[1] << 8) | (p[0] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        }
        return pixels;
    }

    Texels loadedTexels() override
    {
        BindingKeeper keeper(display);
        Texels texels{loadedSize.width, loadedSize.height, {}};
        if (loaded == 0)
            return texels;
        eglMakeCurrent(display, views[0].surface, views[0].surface, views[0].context);
        texels.rgba.resize(static_cast<std::size_t>(texels.width) * texels.height * 4);
        gl.bindTexture(GL_TEXTURE_2D, loaded);
        gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.rgba.data());
        gl.pixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.bindTexture(GL_TEXTURE_2D, texture1);
        return texels;
    }

private:
    struct Size
    {
        int width, height;
    };

    GLuint upload(int width, int height, const void* pixels)
    {
        GLuint name = 0;
        gl.genTextures(1, &name);
        gl.bindTexture(GL_TEXTURE_2D, name);
        // A picture that does not repeat, sampled at its texels: the
        // library's defaults for a texture.
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels);
        return name;
    }

    // Texture 1 and 2 from their files, or the generated picture for both.
    void uploadPictures(const Pictures& pictures)
    {
        if (pictures.first.empty())
        {
            const Texels picture = generatedPicture();
            texture1 = texture2 = upload(picture.width, picture.height, picture.rgba.data());
            sizes[0] = sizes[1] = Size{picture.width, picture.height};
            return;
        }
        const Decoded first(pictures.first);
        texture1 = upload(first.width, first.height, first.pixels);
        sizes[0] = Size{first.width, first.height};
        const Decoded second(pictures.second);
        texture2 = upload(second.width, second.height, second.pixels);
        sizes[1] = Size{second.width, second.height};
    }

    void setUpState(GLuint texture)
    {
        gl.bindTexture(GL_TEXTURE_2D, texture);
        gl.enable(GL_TEXTURE_2D);
        gl.enable(GL_BLEND);
        // The library's default blending: alpha over what is there, the
        // destination's alpha kept as coverage (plain glBlendFunc costs
        // llvmpipe about 3 % less per fragment).
        gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.viewport(0, 0, viewWidth, viewHeight);
        gl.matrixMode(GL_PROJECTION);
        gl.loadIdentity();
        gl.ortho(0, viewWidth, viewHeight, 0, -1, 1);
        gl.matrixMode(GL_MODELVIEW);
        gl.loadIdentity();
        gl.enableClientState(GL_VERTEX_ARRAY);
        gl.enableClientState(GL_COLOR_ARRAY);
        gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
        pointArraysAt(vertices);
    }

    void pointArraysAt(const Vertex* at)
    {
        gl.vertexPointer(2, GL_FLOAT, sizeof(Vertex), &at[0].x);
        gl.colorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &at[0].colour);
        gl.texCoordPointer(2, GL_FLOAT, sizeof(Vertex), &at[0].u);
    }

    // A rectangle of `size` pixels turned by `angle` about its point
    // (originX, originY), that point at (x, y), showing `part` of the texture
    // along each axis.
    void quad(float x, float y, float angle, float originX, float originY, const Size& size,
              float part)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        const float width = static_cast<float>(size.width),
                    height = static_cast<float>(size.height);
        const float corners[4][2] = {{0, 0}, {0, height}, {width, 0}, {width, height}};
        for (int i = 0; i < 4; ++i)
        {
            const float px = corners[i][0] - originX, py = corners[i][1] - originY;
            vertices[i].x = x + (angle == 0 ? px : px * c - py * s);
            vertices[i].y = y + (angle == 0 ? py : px * s + py * c);
            std::memset(vertices[i].colour, 255, 4);
            vertices[i].u = corners[i][0] / width * part;
            vertices[i].v = corners[i][1] / height * part;
        }
    }

    // The stand-in's SwapBuffers at its least: read back in the layout that
    // costs least, copy the rows top-down into the desktop image.
    void present(View& view)
    {
        gl.readPixels(0, 0, viewWidth, viewHeight, GL_BGRA, GL_UNSIGNED_BYTE, view.frame.data());
        const std::size_t row = static_cast<std::size_t>(viewWidth) * 4;
        for (int y = 0; y < viewHeight; ++y)
            std::memcpy(&view.desktop[static_cast<std::size_t>(y) * row],
                        &view.frame[static_cast<std::size_t>(viewHeight - 1 - y) * row], row);
    }

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    View views[2];
    Gl gl{};
    GLuint texture1 = 0;
    GLuint texture2 = 0;
    Size sizes[2] = {};
    GLuint loaded = 0;
    Size loadedSize{0, 0};
    Vertex vertices[4] = {};
    std::vector<Vertex> batch;
    EGLContext rowsContext = EGL_NO_CONTEXT;
    std::unique_ptr<RowSide> rowSide;
};

} // namespace

std::unique_ptr<Side> makeReferenceSide(const Pictures& pictures)
{
    return std::make_unique<ReferenceSide>(pictures);
}

Texels decodeFile(const std::string& file)
{
    const Decoded decoded(file);
    if (decoded.pixels == nullptr)
        return Texels{};
    Texels texels{decoded.width, decoded.height, {}};
    texels.rgba.assign(decoded.pixels,
                       decoded.pixels + static_cast<std::size_t>(texels.width) * texels.height * 4);
    return texels;
}

} // namespace bench
