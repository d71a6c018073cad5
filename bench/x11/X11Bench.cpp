// The library on the X11 backend against a raw GLX program doing the same
// work in the same process, on the display DISPLAY names (Xvfb in CI):
//
//   kelmo_x11_bench [RUNS FRAMES]   one "wall <work> <library µs> <reference µs> <ratio>" line
//                                    per workload: medians of RUNS interleaved runs (the side
//                                    that goes first alternates) of FRAMES frames each, and the
//                                    median of the paired ratios
//   kelmo_x11_bench check           a short run whose last frames are checked
//   kelmo_x11_bench count library|reference N FRAMES
//                                    one side's FRAMES frames of N sprites, for
//                                    instruction counts (callgrind)
//
// Workloads: the demo-like frame (two 300 x 400 windows, each cleared, one
// 128 x 128 sprite drawn and presented) and N sprites in one window (N = 1,
// 100, 1000). Both sides draw with textures of the same pixels, without
// vertical sync, and finish each run with glFinish. After every run both
// sides' last frame is read from the X server at a sprite's middle and at a
// clear corner;
// a wrong pixel stops the program with status 1.
#include <kelmo/Graphics.hpp>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr unsigned viewWidth = 300;
constexpr unsigned viewHeight = 400;
constexpr unsigned spriteSize = 128;
const kx::Color clearColour(20, 30, 40, 255);
const kx::Color spriteColour(200, 120, 40, 255);

std::vector<std::uint8_t> spritePixels()
{
    std::vector<std::uint8_t> pixels(spriteSize * spriteSize * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = spriteColour.r;
        pixels[i + 1] = spriteColour.g;
        pixels[i + 2] = spriteColour.b;
        pixels[i + 3] = 255;
    }
    return pixels;
}

// The position of the i-th of n sprites: a grid inside the view.
kx::Vector2f spritePosition(long i)
{
    return kx::Vector2f(static_cast<float>((i * 7) % (viewWidth - spriteSize)),
                        static_cast<float>((i * 13) % (viewHeight - spriteSize)));
}

// Whether the window shows the colour at that pixel on the X server (what
// reached the screen).
bool pixelIs(Window window, unsigned x, unsigned y, const kx::Color& colour)
{
    static Display* const checker = XOpenDisplay(nullptr);
    XImage* image = XGetImage(checker, window, static_cast<int>(x), static_cast<int>(y), 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const auto r = static_cast<int>((pixel >> 16) & 0xFF);
    const auto g = static_cast<int>((pixel >> 8) & 0xFF);
    const auto b = static_cast<int>(pixel & 0xFF);
    if (std::getenv("KELMO_BENCH_DEBUG"))
        std::printf("pixel %u %u: %d %d %d\n", x, y, r, g, b);
    return r == colour.r && g == colour.g && b == colour.b;
}

bool framePixelsRight(Window window)
{
    return pixelIs(window, spriteSize / 2, spriteSize / 2, spriteColour) &&
           pixelIs(window, viewWidth - 1, viewHeight - 1, clearColour);
}

// One side of the comparison: draws `frames` frames of a workload.
struct Side
{
    virtual ~Side() = default;
    virtual void demoFrames(long frames) = 0;
    virtual void spriteFrames(long sprites, long frames) = 0;
    // Whether the last frame of the first view shows the sprite of its
    // first draw and the clear colour in the far corner.
    virtual bool lastFrameRight() = 0;
};

class LibrarySide : public Side
{
public:
    LibrarySide()
        : first(kx::VideoMode(viewWidth, viewHeight, 32), "library 1"),
          second(kx::VideoMode(viewWidth, viewHeight, 32), "library 2")
    {
        const std::vector<std::uint8_t> pixels = spritePixels();
        texture.create(spriteSize, spriteSize);
        texture.update(pixels.data(), spriteSize, spriteSize, 0, 0);
        sprite = std::make_unique<kx::Sprite>(texture);
        // Side by side, so that each is seen whole on the server.
        first.setPosition(kx::Vector2i(0, 0));
        second.setPosition(kx::Vector2i(320, 0));
    }

    void demoFrames(long frames) override
    {
        for (long f = 0; f < frames; ++f)
            for (kx::RenderWindow* window : {&first, &second})
            {
                window->clear(clearColour);
                sprite->setPosition(spritePosition(0));
                window->draw(*sprite);
                window->display();
            }
        first.setActive(true);
        glFinish();
    }

    void spriteFrames(long sprites, long frames) override
    {
        for (long f = 0; f < frames; ++f)
        {
            first.clear(clearColour);
            for (long i = 0; i < sprites; ++i)
            {
                sprite->setPosition(spritePosition(i));
                first.draw(*sprite);
            }
            first.display();
        }
        first.setActive(true);
        glFinish();
    }

    bool lastFrameRight() override { return framePixelsRight(first.getSystemHandle()); }

private:
    kx::RenderWindow first;
    kx::RenderWindow second;
    kx::Texture texture;
    std::unique_ptr<kx::Sprite> sprite;
};

// Puts back the GLX binding it found (the library's record of its current
// context must stay true).
class KeptBinding
{
public:
    KeptBinding()
        : display(glXGetCurrentDisplay()), draw(glXGetCurrentDrawable()),
          read(glXGetCurrentReadDrawable()), context(glXGetCurrentContext())
    {
    }
    ~KeptBinding()
    {
        if (display != nullptr)
            glXMakeContextCurrent(display, draw, read, context);
    }
    KeptBinding(const KeptBinding&) = delete;
    KeptBinding& operator=(const KeptBinding&) = delete;

private:
    Display* display;
    GLXDrawable draw;
    GLXDrawable read;
    GLXContext context;
};

// The same work with GLX and OpenGL 1.1 calls: two windows, two contexts
// sharing the texture, a quad per sprite.
class ReferenceSide : public Side
{
public:
    ReferenceSide() : display(XOpenDisplay(nullptr))
    {
        KeptBinding kept;
        // An alpha channel as the library's 32-bit windows have: the blending
        // keeps the destination's alpha, which llvmpipe then blends per
        // fragment too (2.7 % of the instructions of 1000 sprites).
        const int wanted[] = {GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_ALPHA_SIZE,
                              8,
                              None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
        config = configs[0];
        XFree(configs);
        makeView(views[0], 640);
        makeView(views[1], 960);
        glXMakeCurrent(display, views[0].window, views[0].context);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const std::vector<std::uint8_t> pixels = spritePixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, spriteSize, spriteSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        for (View& view : views)
            setUpState(view);
    }

    ~ReferenceSide() override
    {
        // Alone in the process (a count), the reference's own context is
        // still current: released before the display closes, where putting
        // it back would crash.
        if (glXGetCurrentDisplay() == display)
            glXMakeCurrent(display, None, nullptr);
        {
            KeptBinding kept;
            for (View& view : views)
            {
                glXDestroyContext(display, view.context);
                XDestroyWindow(display, view.window);
            }
        }
        XCloseDisplay(display);
    }

    void demoFrames(long frames) override
    {
        KeptBinding kept;
        for (long f = 0; f < frames; ++f)
            for (View& view : views)
            {
                glXMakeCurrent(display, view.window, view.context);
                glClear(GL_COLOR_BUFFER_BIT);
                quad(spritePosition(0));
                glXSwapBuffers(display, view.window);
            }
        glXMakeCurrent(display, views[0].window, views[0].context);
        glFinish();
    }

    void spriteFrames(long sprites, long frames) override
    {
        KeptBinding kept;
        glXMakeCurrent(display, views[0].window, views[0].context);
        for (long f = 0; f < frames; ++f)
        {
            glClear(GL_COLOR_BUFFER_BIT);
            for (long i = 0; i < sprites; ++i)
                quad(spritePosition(i));
            glXSwapBuffers(display, views[0].window);
        }
        glFinish();
    }

    bool lastFrameRight() override { return framePixelsRight(views[0].window); }

private:
    struct View
    {
        Window window = 0;
        GLXContext context = nullptr;
    };

    void makeView(View& view, int x)
    {
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
        XSetWindowAttributes attributes{};
        attributes.colormap =
            XCreateColormap(display, DefaultRootWindow(display), visual->visual, AllocNone);
        view.window =
            XCreateWindow(display, DefaultRootWindow(display), x, 0, viewWidth, viewHeight, 0,
                          visual->depth, InputOutput, visual->visual, CWColormap, &attributes);
        XFree(visual);
        XMapWindow(display, view.window);
        view.context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, views[0].context, True);
    }

    // The library's default state: alpha blending, a pixel projection.
    void setUpState(View& view)
    {
        glXMakeCurrent(display, view.window, view.context);
        glViewport(0, 0, viewWidth, viewHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, viewWidth, viewHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Alpha blending that keeps the destination's alpha, as the library's
        // default blend mode does.
        using BlendFuncSeparate = void (*)(GLenum, GLenum, GLenum, GLenum);
        const auto blendFuncSeparate = reinterpret_cast<BlendFuncSeparate>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glBlendFuncSeparate")));
        glEnable(GL_BLEND);
        blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(clearColour.r / 255.f, clearColour.g / 255.f, clearColour.b / 255.f, 1.f);
        using SwapInterval = void (*)(Display*, GLXDrawable, int);
        const auto swapInterval = reinterpret_cast<SwapInterval>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
        if (swapInterval && extensions && std::strstr(extensions, "GLX_EXT_swap_control"))
            swapInterval(display, view.window, 0);
    }

    void quad(const kx::Vector2f& at)
    {
        const float size = static_cast<float>(spriteSize);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(at.x, at.y);
        glTexCoord2f(1, 0);
        glVertex2f(at.x + size, at.y);
        glTexCoord2f(1, 1);
        glVertex2f(at.x + size, at.y + size);
        glTexCoord2f(0, 1);
        glVertex2f(at.x, at.y + size);
        glEnd();
    }

    Display* display;
    GLXFBConfig config = nullptr;
    View views[2];
    GLuint texture = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double microsecondsPerFrame(const std::function<void()>& run, long frames)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(frames);
}

struct Work
{
    std::string name;
    std::function<void(Side&, long)> frames;
};

int measure(int runs, long frames, bool brief)
{
    LibrarySide library;
    ReferenceSide reference;
    const std::vector<Work> works = {
        {"demo-frame", [](Side& side, long n) { side.demoFrames(n); }},
        {"sprites-1", [](Side& side, long n) { side.spriteFrames(1, n); }},
        {"sprites-100", [](Side& side, long n) { side.spriteFrames(100, n); }},
        {"sprites-1000", [](Side& side, long n) { side.spriteFrames(1000, n); }},
    };
    for (const Work& work : works)
    {
        std::vector<double> libraryTimes;
        std::vector<double> referenceTimes;
        std::vector<double> ratios;
        for (int run = 0; run < runs; ++run)
        {
            double l = 0;
            double r = 0;
            // The side that goes first alternates.
            if (run % 2 == 0)
            {
                l = microsecondsPerFrame([&] { work.frames(library, frames); }, frames);
                r = microsecondsPerFrame([&] { work.frames(reference, frames); }, frames);
            }
            else
            {
                r = microsecondsPerFrame([&] { work.frames(reference, frames); }, frames);
                l = microsecondsPerFrame([&] { work.frames(library, frames); }, frames);
            }
            for (auto [side, name] : {std::pair<Side*, const char*>{&library, "library"},
                                      std::pair<Side*, const char*>{&reference, "reference"}})
                if (!side->lastFrameRight())
                {
                    std::printf("FAILED: %s side, %s: the last frame is not the expected one\n",
                                name, work.name.c_str());
                    return 1;
                }
            libraryTimes.push_back(l);
            referenceTimes.push_back(r);
            ratios.push_back(l / r);
        }
        if (!brief)
            std::printf("wall %-14s %10.1f %10.1f %8.3f\n", work.name.c_str(), median(libraryTimes),
                        median(referenceTimes), median(ratios));
    }
    if (brief)
        std::printf("checked: every workload's last frames on both sides\n");
    return 0;
}

// One side's frames alone, checked at the end.
int count(const char* which, long sprites, long frames)
{
    std::unique_ptr<Side> side;
    if (std::strcmp(which, "library") == 0)
        side = std::make_unique<LibrarySide>();
    else
        side = std::make_unique<ReferenceSide>();
    side->spriteFrames(sprites, frames);
    if (side->lastFrameRight())
        return 0;
    std::printf("FAILED: %s side: the last frame is not the expected one\n", which);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "check") == 0)
        return measure(1, 2, true);
    if (argc > 4 && std::strcmp(argv[1], "count") == 0)
        return count(argv[2], std::atol(argv[3]), std::atol(argv[4]));
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const long frames = argc > 2 ? std::atol(argv[2]) : 200;
    return measure(runs, frames, false);
}
