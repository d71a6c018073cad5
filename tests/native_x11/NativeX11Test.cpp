// The X11 backend's windows and GLX contexts as the X server sees them.
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "NativeX11Support.hpp"

#include "Backend.hpp"
#include "GlContext.hpp"
#include "WindowImpl.hpp"
#include "x11/ContextConfig.hpp"
#include "x11/Display.hpp"

#include <ErrCapture.hpp>

#include <kelmo/Config.hpp>
#include <kelmo/window/StandaloneContext.hpp>

#include <GL/gl.h>
#include <GL/glx.h>
#ifdef KELMO_TEST_X11_EGL
#include <EGL/egl.h>
#endif
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#ifndef GL_CONTEXT_PROFILE_MASK
// Fallbacks for GL headers that stop at an older OpenGL. The first name stands for the whole
// group: a header that defines it is taken to define the others too.
#define GL_CONTEXT_PROFILE_MASK 0x9126
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001
#define GL_CONTEXT_FLAGS 0x821E
#define GL_CONTEXT_FLAG_DEBUG_BIT 0x00000002
#define GL_MAJOR_VERSION 0x821B
#define GL_MINOR_VERSION 0x821C
#endif

namespace
{
// The tests below call into kx::priv::x11 directly, so a build for another backend stops here.
static_assert(KELMO_BACKEND_X11 == 1 && KELMO_BACKEND_WIN32 == 0, "built for the X11 backend");

// The rectangles differ in size, colour and place, so a shifted or mirrored frame does not match
// the right one. The left covers x 10 to 59 and y 20 to 79, the right x 100 to 129 and y 70 to 99.
void drawTwoRectangles(kx::RenderWindow& window)
{
    window.clear(kx::Color(20, 40, 200, 255));
    kx::RectangleShape left(kx::Vector2f(50, 60));
    left.setPosition(10, 20);
    left.setFillColor(kx::Color(250, 200, 10, 255));
    window.draw(left);
    kx::RectangleShape right(kx::Vector2f(30, 30));
    right.setPosition(100, 70);
    right.setFillColor(kx::Color(0, 255, 0, 255));
    window.draw(right);
}

// The window's pixels on the server in R, G, B order.
std::vector<kx::Color> serverPixels(const TestDisplay& test, Window window, unsigned width,
                                    unsigned height)
{
    std::vector<kx::Color> pixels;
    // The server answers XGetImage with an error for a window that is not viewable, so callers
    // bring the window up with showWindow first. A null image becomes an empty vector, which
    // differingPixels counts as a mismatch.
    XImage* image = XGetImage(test.display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: a pixel
            // of 0xFAC80A becomes 250, 200, 10. Alpha is not read from the server but set to 255.
            const unsigned long pixel = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
            pixels.emplace_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16),
                                static_cast<std::uint8_t>((pixel & image->green_mask) >> 8),
                                static_cast<std::uint8_t>(pixel & image->blue_mask), 255);
        }
    XDestroyImage(image);
    return pixels;
}

// Counts the pixels whose red, green or blue differ; alpha is left out, since serverPixels makes
// it up. When the sizes disagree the result is one more than the server's pixel count, so it
// cannot be 0: an empty vector from a failed read gives 1.
std::size_t differingPixels(const std::vector<kx::Color>& server, const kx::Image& capture)
{
    std::size_t differing = 0;
    const kx::Vector2u size = capture.getSize();
    if (server.size() != std::size_t(size.x) * size.y)
        return server.size() + 1;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
        {
            // serverPixels fills row by row from the top, so in a frame 160 wide the pixel (20,
            // 30) is entry 30 * 160 + 20 = 4820.
            const kx::Color a = server[std::size_t(y) * size.x + x];
            const kx::Color b = capture.getPixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return differing;
}

TEST(X11Window, FrameOnTheServerEqualsTheCapture)
{
    TestDisplay test;
    ASSERT_NE(test.display, nullptr);
    kx::RenderWindow window(kx::VideoMode(160, 120, 32), "frame");
    ASSERT_TRUE(window.isOpen());
    ASSERT_TRUE(showWindow(window, test, [&] { drawTwoRectangles(window); }));
    // What the back buffer holds after a swap is undefined, so the scene is drawn afresh before it
    // is captured.
    drawTwoRectangles(window);
    const kx::Image capture = window.capture();
    ASSERT_EQ(capture.getSize(), kx::Vector2u(160, 120));
    // Checks the capture by itself, before it serves as the reference. The point lies inside the
    // left rectangle; upside down, row 30 of 120 would show row 89, below that rectangle's last
    // row 79, and the background would appear instead.
    EXPECT_EQ(capture.getPixel(20, 30), kx::Color(250, 200, 10, 255));
    std::vector<kx::Event> events;
    // The swap may reach the server a little later.
    EXPECT_TRUE(pumpUntil(window, events,
                          [&]
                          {
                              // The same scene is presented in each round, so whichever of these
                              // frames the server shows when it is read, the expected pixels do
                              // not change.
                              drawTwoRectangles(window);
                              window.display();
                              return differingPixels(
                                         serverPixels(test, window.getSystemHandle(), 160, 120),
                                         capture) == 0;
                          }));
}

// The expected places hold without a window manager, which could move or frame the window. The odd
// sizes bring in the rounding: on a screen 1280 wide, x is (1280 - 301) / 2 = 489.
TEST(X11Window, OwnWindowIsCentredWithTheExactClientSize)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(301, 203, 32), "size");
    ASSERT_TRUE(window.isOpen());
    XWindowAttributes attributes{};
    XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
    EXPECT_EQ(attributes.width, 301);
    EXPECT_EQ(attributes.height, 203);
    EXPECT_EQ(window.getSize(), kx::Vector2u(301, 203));
    const int screenWidth = DisplayWidth(test.display, DefaultScreen(test.display));
    const int screenHeight = DisplayHeight(test.display, DefaultScreen(test.display));
    EXPECT_EQ(window.getPosition(),
              kx::Vector2i((screenWidth - 301) / 2, (screenHeight - 203) / 2));
    // No events are pumped between a setter and its getter, so the new position and size must be
    // readable as soon as the call returns.
    window.setPosition(kx::Vector2i(33, 44));
    EXPECT_EQ(window.getPosition(), kx::Vector2i(33, 44));
    window.setSize(kx::Vector2u(120, 90));
    EXPECT_EQ(window.getSize(), kx::Vector2u(120, 90));
}

// IsViewable means that the window and its ancestors are mapped, which is more than having asked
// for the mapping. A query that returns 0 counts as not viewable, and the && then keeps map_state
// from being looked at.
bool isViewable(const TestDisplay& test, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(test.display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// The server's own answer, to hold against what hasFocus says. It may also be None or PointerRoot,
// which are not windows and so do not equal a window's handle.
Window serverFocus(const TestDisplay& test)
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(test.display, &focused, &revert);
    return focused;
}

// Without a window manager the window takes the focus itself; the one that
// had it hears that it lost it.
TEST(X11Window, FocusGoesToTheWindowThatAsksForIt)
{
    TestDisplay test;
    kx::Window first(kx::VideoMode(120, 90, 32), "first");
    kx::Window second(kx::VideoMode(120, 90, 32), "second");
    std::vector<kx::Event> firstEvents;
    std::vector<kx::Event> secondEvents;
    // The server refuses the input focus to a window that is not viewable, so both must be up
    // before the first request. Pumping the first window is enough here, because the second one's
    // state is read from the server.
    ASSERT_TRUE(pumpUntil(first, firstEvents,
                          [&]
                          {
                              return isViewable(test, first.getSystemHandle()) &&
                                     isViewable(test, second.getSystemHandle());
                          }));
    struct Case
    {
        kx::Window* asking;
        std::vector<kx::Event>* askingEvents;
        kx::Window* other;
        std::vector<kx::Event>* otherEvents;
    };
    // The focus goes to the second window, to the first, and back to the second. That covers both
    // directions and ends with the first window having lost it, which the check after the loop
    // needs.
    const Case cases[] = {
        {&second, &secondEvents, &first, &firstEvents},
        {&first, &firstEvents, &second, &secondEvents},
        {&second, &secondEvents, &first, &firstEvents},
    };
    for (const Case& c : cases)
    {
        c.asking->requestFocus();
        // Waits for the state and the event together, so a window that reports the focus without
        // sending FocusGained fails, and so does the reverse.
        EXPECT_TRUE(pumpUntil(*c.asking, *c.askingEvents,
                              [&] {
                                  return c.asking->hasFocus() &&
                                         findEvent(*c.askingEvents, kx::EventType::FocusGained);
                              }))
            << c.asking->getSystemHandle();
        EXPECT_EQ(serverFocus(test), c.asking->getSystemHandle());
        EXPECT_FALSE(c.other->hasFocus());
        // Emptied so that a FocusGained from this round cannot satisfy the wait when the same
        // window asks again.
        c.askingEvents->clear();
        c.otherEvents->clear();
    }
    // The last round polled the second window alone and left firstEvents empty, so a FocusLost
    // found here was polled after that round.
    EXPECT_TRUE(pumpUntil(first, firstEvents,
                          [&] { return findEvent(firstEvents, kx::EventType::FocusLost); }))
        << "the first window lost the focus to the second";
}

TEST(X11Window, TitleIconAndProtocolsAreSet)
{
    TestDisplay test;
    // The expected title as UTF-8 bytes. The literal is split before the "e" because a hex escape
    // takes in as many hex digits as follow: \x9F and e written together would be read as one
    // escape, \x9Fe.
    const std::string title = "Gr\xC3\xBC\xC3\x9F"
                              "e \xE2\x9C\x93";
    kx::Window window(kx::VideoMode(100, 80, 32), kx::String(std::u32string(U"Grüße ✓")));
    const Window handle = window.getSystemHandle();
    const std::vector<unsigned char> name = test.property(handle, "_NET_WM_NAME");
    EXPECT_EQ(std::string(name.begin(), name.end()), title);

    // The older property too, for window managers without the extended hints.
    XTextProperty oldName{};
    // XGetWMName returns 0 when the property is absent, so success is "not 0" here, while the
    // conversion below reports it as Success, which is 0.
    ASSERT_NE(XGetWMName(test.display, handle, &oldName), 0);
    char** list = nullptr;
    int listed = 0;
    // Converts from whichever encoding the property carries. A positive result would count
    // characters that could not be converted, so Success also says that the whole title came
    // through.
    ASSERT_EQ(Xutf8TextPropertyToTextList(test.display, &oldName, &list, &listed), Success);
    ASSERT_EQ(listed, 1);
    EXPECT_EQ(std::string(list[0]), title);
    // The converted list and the property's value are separate allocations, each with its own
    // release call.
    XFreeStringList(list);
    XFree(oldName.value);

    // One row of two pixels in R, G, B, A order: red at alpha 128, then opaque blue.
    const std::uint8_t pixels[2 * 1 * 4] = {255, 0, 0, 128, 0, 0, 255, 255};
    window.setIcon(2, 1, pixels);
    unsigned long count = 0;
    const std::vector<unsigned char> icon = test.property(handle, "_NET_WM_ICON", nullptr, &count);
    // Width, height and 2 * 1 pixels make four items.
    ASSERT_EQ(count, 4u);
    // Items of format 32 arrive as longs, so the bytes are read as longs and not as 32-bit
    // integers. The size comes first, then the pixels by row; red at alpha 128, which is 0x80,
    // becomes 0x80FF0000.
    const auto* longs = reinterpret_cast<const unsigned long*>(icon.data());
    EXPECT_EQ(longs[0], 2u);
    EXPECT_EQ(longs[1], 1u);
    // ARGB; Xlib widens each 32-bit item to a long with its sign.
    EXPECT_EQ(longs[2] & 0xFFFFFFFFu, 0x80FF0000u);
    EXPECT_EQ(longs[3] & 0xFFFFFFFFu, 0xFF0000FFu);
    // An icon of no pixels is refused with a line; the icon stays.
    {
        testsupport::ErrCapture err;
        window.setIcon(0, 0, pixels);
        EXPECT_EQ(err.text(), "Failed to set the window's icon\n");
    }
    test.property(handle, "_NET_WM_ICON", nullptr, &count);
    EXPECT_EQ(count, 4u);

    Atom* protocols = nullptr;
    int protocolCount = 0;
    ASSERT_NE(XGetWMProtocols(test.display, handle, &protocols, &protocolCount), 0);
    // Copied so that Xlib's array can be freed before the checks run.
    std::vector<Atom> announced(protocols, protocols + protocolCount);
    XFree(protocols);
    EXPECT_NE(std::find(announced.begin(), announced.end(), test.atom("WM_DELETE_WINDOW")),
              announced.end());
    EXPECT_NE(std::find(announced.begin(), announced.end(), test.atom("_NET_WM_PING")),
              announced.end());

    // The process, so that a window manager can end one that stops answering.
    const std::vector<unsigned char> pid = test.property(handle, "_NET_WM_PID", nullptr, &count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(*reinterpret_cast<const long*>(pid.data()), static_cast<long>(getpid()));
    // The window takes the keyboard focus from the window manager.
    XWMHints* hints = XGetWMHints(test.display, handle);
    ASSERT_NE(hints, nullptr);
    // The `input` field has a meaning only when InputHint is set in the flags, so both are tested.
    EXPECT_TRUE((hints->flags & InputHint) && hints->input == True);
    XFree(hints);
}

TEST(X11Window, StylesBecomeSizeHintsAndDecorations)
{
    // `fixedSize` is true for the rows without Resize, whose least and greatest size must both be
    // the client size. The other two fields are sums of the bits listed below. Titlebar with Close
    // gives decorations 2 + 8 + 16 + 32 = 58 and functions 4 + 8 + 32 = 44; without Close the
    // decorations stay at 58 and the functions drop to 12.
    struct Case
    {
        std::uint32_t style;
        bool fixedSize;
        unsigned long decorations;
        unsigned long functions;
    };
    // Motif decorations: border 2, resize handles 4, title 8, menu 16,
    // minimise 32, maximise 64; functions: resize 2, move 4, minimise 8,
    // maximise 16, close 32.
    const Case cases[] = {
        {kx::Style::Default, false, 2 | 4 | 8 | 16 | 32 | 64, 2 | 4 | 8 | 16 | 32},
        {kx::Style::Titlebar | kx::Style::Close, true, 2 | 8 | 16 | 32, 4 | 8 | 32},
        {kx::Style::Titlebar, true, 2 | 8 | 16 | 32, 4 | 8},
        {kx::Style::Resize, false, 4 | 64, 2 | 4 | 8 | 16},
        {0u, true, 0, 4 | 8}, // Style::None, which Xlib's None macro hides here
    };
    TestDisplay test;
    for (const Case& c : cases)
    {
        kx::Window window(kx::VideoMode(140, 100, 32), "style", c.style);
        const Window handle = window.getSystemHandle();
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(test.display, handle, &hints, &supplied), 0);
        // A bound counts only when its flag is set, as the fields mean nothing otherwise. Both
        // bounds must equal the 140 by 100 the window was made with.
        const bool fixed = (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
                           hints.min_width == 140 && hints.max_width == 140 &&
                           hints.min_height == 100 && hints.max_height == 100;
        EXPECT_EQ(fixed, c.fixedSize) << c.style;
        unsigned long count = 0;
        const std::vector<unsigned char> motif =
            test.property(handle, "_MOTIF_WM_HINTS", nullptr, &count);
        // The Motif hints are five longs: flags, functions, decorations, input mode and status.
        // Functions are therefore at index 1 and decorations at index 2.
        ASSERT_EQ(count, 5u) << c.style;
        const auto* fields = reinterpret_cast<const unsigned long*>(motif.data());
        EXPECT_EQ(fields[2], c.decorations) << c.style;
        EXPECT_EQ(fields[1], c.functions) << c.style;
        if (!c.fixedSize)
            continue;
        // A window that may not be resized by the user keeps the size the
        // program gives it as its least and greatest.
        window.setSize(kx::Vector2u(90, 70));
        // Bounds left at 140 by 100 would tell a window manager to hold the window at its old
        // size, so both must have followed setSize to 90 by 70.
        ASSERT_NE(XGetWMNormalHints(test.display, handle, &hints, &supplied), 0);
        EXPECT_TRUE(hints.min_width == 90 && hints.max_width == 90 && hints.min_height == 70 &&
                    hints.max_height == 70)
            << c.style;
    }
}

// The values index the `names` array in both versions of configAttribute, so the order here and
// there must agree, and a new entry needs its place in both arrays.
enum class Buffer
{
    Depth,
    Stencil,
    Samples
};

#ifdef KELMO_TEST_X11_EGL
// What the current context's EGL configuration has, as EGL reports it.
int configAttribute(const TestDisplay&, Window, Buffer buffer)
{
    // Works from the current context, so the window must be active when this is called; the
    // display and window parameters serve the GLX version alone.
    const EGLDisplay display = eglGetCurrentDisplay();
    EGLint id = 0;
    eglQueryContext(display, eglGetCurrentContext(), EGL_CONFIG_ID, &id);
    // A configuration id makes EGL ignore other criteria, so the one configuration the context was
    // made with comes back.
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, wanted, &config, 1, &count);
    const EGLint names[] = {EGL_DEPTH_SIZE, EGL_STENCIL_SIZE, EGL_SAMPLES};
    // Stays -1 when the configuration is not found, which is less than a request of 0 and so fails
    // the "at least" checks.
    EGLint value = -1;
    if (count == 1)
        eglGetConfigAttrib(display, config, names[static_cast<int>(buffer)], &value);
    return value;
}

// Whether EGL offers multisampled configurations that can draw into windows
// (Mesa on Xvfb has none).
bool multisampledWindowsOffered()
{
    // With no array to fill, eglChooseConfig just counts the matches.
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_SAMPLE_BUFFERS, 1, EGL_NONE};
    EGLint count = 0;
    eglChooseConfig(eglGetCurrentDisplay(), wanted, nullptr, 0, &count);
    return count > 0;
}
#else
// What the window's GLX configuration has, read from the server's list.
int configAttribute(const TestDisplay& test, Window window, Buffer buffer)
{
    // Goes from the window to its visual and from there to the first configuration in the server's
    // list with that visual id. This needs no current context, unlike the EGL version.
    XWindowAttributes attributes{};
    XGetWindowAttributes(test.display, window, &attributes);
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(test.display, DefaultScreen(test.display), &count);
    const int names[] = {GLX_DEPTH_SIZE, GLX_STENCIL_SIZE, GLX_SAMPLES};
    // As with EGL, -1 means that nothing matched, and it fails even a comparison with a request of
    // 0.
    int value = -1;
    for (int i = 0; i < count; ++i)
    {
        int id = 0;
        glXGetFBConfigAttrib(test.display, configs[i], GLX_VISUAL_ID, &id);
        if (static_cast<VisualID>(id) == visual)
        {
            glXGetFBConfigAttrib(test.display, configs[i], names[static_cast<int>(buffer)], &value);
            break;
        }
    }
    XFree(configs);
    return value;
}

// Under GLX the sample count is checked for each case, with no exception for the driver.
bool multisampledWindowsOffered()
{
    return true;
}
#endif

TEST(X11Context, SettingsAreHonouredAsTheContextApiReportsThem)
{
    // `core` and `debug` are what the finished context must report about itself; they are written
    // out by hand rather than worked out from the request.
    struct Case
    {
        kx::ContextSettings settings;
        bool core;
        bool debug;
    };
    // Lets each row below read as depth, stencil, samples, major, minor and flags.
    auto settings = [](unsigned depth, unsigned stencil, unsigned aa, unsigned major,
                       unsigned minor, std::uint32_t flags)
    {
        kx::ContextSettings s;
        s.depthBits = depth;
        s.stencilBits = stencil;
        s.aaLevel = aa;
        s.majorVersion = major;
        s.minorVersion = minor;
        s.contextFlags = flags;
        return s;
    };
    // The rows ask for nothing, for both buffers, for stencil alone, for depth with samples, and
    // for core contexts without and with debug. Those below version 3 do not take part in the
    // version comparison further down.
    const Case cases[] = {
        {settings(0, 0, 0, 1, 1, kx::ContextSettings::Default), false, false},
        {settings(24, 8, 0, 1, 1, kx::ContextSettings::Default), false, false},
        {settings(0, 8, 0, 1, 1, kx::ContextSettings::Default), false, false},
        {settings(24, 0, 4, 2, 1, kx::ContextSettings::Default), false, false},
        {settings(0, 0, 0, 3, 3, kx::ContextSettings::Core), true, false},
        {settings(16, 0, 0, 3, 3, kx::ContextSettings::Core | kx::ContextSettings::Debug), true,
         true},
    };
    TestDisplay test;
    for (const Case& c : cases)
    {
        // In place before the window is made, so that what is written while the window and its
        // context come up is part of the text searched below.
        testsupport::ErrCapture err;
        kx::Window window(kx::VideoMode(64, 64, 32), "context", kx::Style::Default, c.settings);
        ASSERT_TRUE(window.setActive(true));
        // The context read back what its configuration has, which meets the
        // request.
        EXPECT_EQ(err.text().find("does not fully meet"), std::string::npos) << err.text();
        const Window handle = window.getSystemHandle();
        const int depth = configAttribute(test, handle, Buffer::Depth);
        const int stencil = configAttribute(test, handle, Buffer::Stencil);
        const int samples = configAttribute(test, handle, Buffer::Samples);
        // Requests are lower bounds: 16 bits of depth may be met by a configuration with 24.
        EXPECT_GE(depth, static_cast<int>(c.settings.depthBits));
        EXPECT_GE(stencil, static_cast<int>(c.settings.stencilBits));
        // No visual deeper than the screen, whose alpha a compositing
        // manager would show as translucency.
        XWindowAttributes attributes{};
        XGetWindowAttributes(test.display, handle, &attributes);
        EXPECT_EQ(attributes.depth, DefaultDepth(test.display, DefaultScreen(test.display)));
        if (multisampledWindowsOffered())
        {
            EXPECT_GE(samples, static_cast<int>(c.settings.aaLevel));
        }
        // Without a request, no buffer the program did not ask for.
        if (c.settings.depthBits == 0 && c.settings.stencilBits == 0 && !c.core)
        {
            // Of the rows above, the first alone gets here. A failed lookup does not pass either,
            // as -1 + -1 is not 0.
            EXPECT_EQ(depth + stencil, 0);
        }
        // These two queries exist from OpenGL 3.0 on. An older context leaves both values at 0,
        // which fails a request for 3.3 and skips the profile checks for the other rows.
        GLint major = 0;
        GLint minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        if (c.settings.majorVersion >= 3)
        {
            // Major and minor are joined into one number, so 4.0 counts as 40 and meets a request
            // for 3.3, counted as 33, although its minor version is smaller.
            EXPECT_GE(major * 10 + minor,
                      static_cast<GLint>(c.settings.majorVersion * 10 + c.settings.minorVersion));
        }
        if (major >= 3)
        {
            // The profile mask came with OpenGL 3.2. A 3.0 or 3.1 context leaves the 0 in place,
            // which reads as "not core".
            GLint profile = 0;
            GLint flags = 0;
            glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
            glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
            EXPECT_EQ((profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0, c.core);
            EXPECT_EQ((flags & GL_CONTEXT_FLAG_DEBUG_BIT) != 0, c.debug);
        }
    }
}

// Mesa offers every extension function of these in both profiles; what a
// context lacks is shown by the run with extensions and the version held
// back (below).
TEST(X11Context, EntryPointsOnlyForWhatTheContextOffers)
{
    // The two flags tell whether the name must resolve in a compatibility and in a core context.
    struct Case
    {
        const char* name;
        bool compatibility;
        bool core;
    };
    // The invented first name matters because glXGetProcAddress may return an address for a name
    // that no driver implements, so a lookup that merely passed its answer on could fail here.
    const Case cases[] = {
        {"glNoSuchFunctionAnywhere", false, false},
        {"glAttachObjectARB", true, true},
        {"glGenFramebuffers", true, true}, // core from 3.0
        {"glGetStringi", true, true},
        {"glClear", true, true}, // OpenGL 1.0
    };
    // The first round keeps the default settings and stands for compatibility; the second asks for
    // 3.3 core.
    for (bool core : {false, true})
    {
        kx::ContextSettings settings;
        if (core)
        {
            settings.majorVersion = 3;
            settings.minorVersion = 3;
            settings.contextFlags = kx::ContextSettings::Core;
        }
        kx::Window window(kx::VideoMode(32, 32, 32), "lookup", kx::Style::Default, settings);
        // getEntryPoint is called without a window, so the context made current here is the one it
        // is asked about.
        ASSERT_TRUE(window.setActive(true));
        for (const Case& c : cases)
            EXPECT_EQ(kx::StandaloneContext::getEntryPoint(c.name) != nullptr,
                      core ? c.core : c.compatibility)
                << c.name << (core ? " (core)" : " (compatibility)");
    }
}

// Run on its own twice, with Mesa told to offer exactly OpenGL 4.3 without
// the debug extensions, and core contexts of exactly 3.3 (which list their
// extensions one by one alone): functions of a version reached exactly, and
// of extensions a 3.x core context lists.
TEST(X11ContextAtAVersion, FunctionsOfTheVersionAndOfListedExtensions)
{
    const char* which = std::getenv("KELMO_TEST_GL_VERSION");
    if (which == nullptr)
        GTEST_SKIP() << "runs with Mesa's overrides set (native_x11_version_*_tests)";
    // A value other than "3.3 core" takes the default settings and is then expected to give 4.3.
    const bool core = std::string(which) == "3.3 core";
    kx::ContextSettings settings;
    if (core)
    {
        settings.majorVersion = 3;
        settings.minorVersion = 3;
        settings.contextFlags = kx::ContextSettings::Core;
    }
    kx::Window window(kx::VideoMode(32, 32, 32), "version", kx::Style::Default, settings);
    ASSERT_TRUE(window.setActive(true));
    // The first three characters of GL_VERSION are "major.minor". Asserting them first stops a run
    // in which the override had no effect, where the lookup below would prove nothing about that
    // version.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).substr(0, 3),
              core ? "3.3" : "4.3");
    // 4.3 itself, its extension held back; in the 3.3 core context, through
    // GL_KHR_debug as glGetStringi lists it.
    EXPECT_NE(kx::StandaloneContext::getEntryPoint("glDebugMessageCallback"), nullptr);
}

// Run on its own with Mesa told to offer OpenGL 2.1 without the framebuffer
// object extensions (MESA_GL_VERSION_OVERRIDE, MESA_EXTENSION_OVERRIDE):
// glXGetProcAddress would still answer for every one of these names.
TEST(X11ContextHeldBack, FunctionsOfMissingExtensionsAndVersionsAreNull)
{
    // An ordinary run offers functions that are expected to be null here, so without the override
    // the test is skipped rather than failed.
    if (std::getenv("MESA_EXTENSION_OVERRIDE") == nullptr)
        GTEST_SKIP() << "runs with Mesa's overrides set (native_x11_held_back_tests)";
    struct Case
    {
        const char* name;
        bool offered;
    };
    // glActiveTexture and glActiveTextureARB show the rule best: the plain name comes with version
    // 1.3, which 2.1 includes, while the ARB name depends on its extension being listed, whatever
    // the version.
    const Case cases[] = {
        {"glGenFramebuffersEXT", false},      // GL_EXT_framebuffer_object held back
        {"glGenFramebuffers", false},         // 3.0, or GL_ARB_framebuffer_object held back
        {"glGetStringi", false},              // 3.0
        {"glBlendEquationSeparateEXT", true}, // GL_EXT_blend_equation_separate listed
        {"glActiveTextureARB", false},        // GL_ARB_multitexture not listed
        {"glCreateShader", true},             // 2.0
        {"glActiveTexture", true},            // 1.3
    };
    kx::Window window(kx::VideoMode(32, 32, 32), "held back");
    ASSERT_TRUE(window.setActive(true));
    // Confirms that the override took effect, since the expectations above hold for 2.1 alone.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).substr(0, 3),
              "2.1");
    for (const Case& c : cases)
        EXPECT_EQ(kx::StandaloneContext::getEntryPoint(c.name) != nullptr, c.offered) << c.name;
}

// Through GLX_EXT_swap_control where the server lists it, else through
// GLX_MESA_swap_control, each read back its own way.
TEST(X11Context, VerticalSyncSetsTheSwapInterval)
{
#ifdef KELMO_TEST_X11_EGL
    GTEST_SKIP() << "the swap interval is read through GLX";
#else
    TestDisplay test;
    const char* extensions = glXQueryExtensionsString(test.display, DefaultScreen(test.display));
    const bool ext =
        extensions != nullptr && std::strstr(extensions, "GLX_EXT_swap_control") != nullptr;
    using GetSwapIntervalMesa = int (*)();
    const auto getMesa = reinterpret_cast<GetSwapIntervalMesa>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXGetSwapIntervalMESA")));
    // The MESA way needs both the extension in the list and the function's address, because an
    // address by itself does not prove support. It is not looked at when the EXT extension is
    // listed.
    if (!ext && (extensions == nullptr ||
                 std::strstr(extensions, "GLX_MESA_swap_control") == nullptr || !getMesa))
        GTEST_SKIP() << "the server's GLX has neither swap control";
    kx::Window window(kx::VideoMode(32, 32, 32), "vsync");
    ASSERT_TRUE(window.setActive(true));
    // On, off and on again: a setter without effect would leave one value in place and fail at
    // least one of the steps.
    for (unsigned expected : {1u, 0u, 1u})
    {
        window.setVerticalSyncEnabled(expected == 1);
        // Not one of the expected values, so a query that writes nothing fails.
        unsigned interval = 99;
        if (ext)
            glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_SWAP_INTERVAL_EXT,
                             &interval);
        else
            interval = static_cast<unsigned>(getMesa());
        EXPECT_EQ(interval, expected);
    }
#endif
}

// The visual of the current context's configuration.
VisualID currentConfigVisual()
{
#ifdef KELMO_TEST_X11_EGL
    const EGLDisplay display = eglGetCurrentDisplay();
    EGLint id = 0;
    eglQueryContext(display, eglGetCurrentContext(), EGL_CONFIG_ID, &id);
    // The id alone picks the configuration, so at most one comes back.
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, wanted, &config, 1, &count);
    // 0 is not the id of a visual, so a failed lookup cannot equal the window's.
    EGLint visual = 0;
    if (count == 1)
        eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visual);
    return static_cast<VisualID>(visual);
#else
    // The context is current on the library's connection, not on the test's, so the display is
    // taken from GLX.
    Display* display = glXGetCurrentDisplay();
    int id = 0;
    glXQueryContext(display, glXGetCurrentContext(), GLX_FBCONFIG_ID, &id);
    const int wanted[] = {GLX_FBCONFIG_ID, id, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    int visual = 0;
    if (configs != nullptr && count > 0)
        glXGetFBConfigAttrib(display, configs[0], GLX_VISUAL_ID, &visual);
    if (configs != nullptr)
        XFree(configs);
    return static_cast<VisualID>(visual);
#endif
}

TEST(X11Window, TakenOverWindowStaysTheApplications)
{
    TestDisplay test;
    // A simple window takes its visual and depth from its parent, here the root window. The server
    // lets one client at a time select button presses on a window, and the test, as the
    // application, does so below; the library has to manage without that selection.
    const Window own =
        XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 5, 6, 90, 70, 0, 0, 0);
    // The application reads its window's keys and buttons itself.
    XSelectInput(test.display, own, KeyPressMask | ButtonPressMask | StructureNotifyMask);
    XMapWindow(test.display, own);
    // The library looks at this window through another connection, so the server must have handled
    // the requests above before then.
    XSync(test.display, False);
    {
        // The block ends the kx::Window while the X window lives on, which is what the checks
        // after it look at.
        kx::Window window(own);
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(window.getSystemHandle(), own);
        // Its context is made for the window's own visual.
        ASSERT_TRUE(window.setActive(true));
        XWindowAttributes ownAttributes{};
        XGetWindowAttributes(test.display, own, &ownAttributes);
        EXPECT_EQ(currentConfigVisual(), XVisualIDFromVisual(ownAttributes.visual));
        EXPECT_EQ(window.getSize(), kx::Vector2u(90, 70));
        XResizeWindow(test.display, own, 120, 80);
        XSync(test.display, False);
        std::vector<kx::Event> events;
        ASSERT_TRUE(
            pumpUntil(window, events, [&] { return findEvent(events, kx::EventType::Resized); }));
        EXPECT_EQ(findEvent(events, kx::EventType::Resized)->size.width, 120u);
        // XTest sends keys to whichever window has the focus, so this one must be given it first.
        XSetInputFocus(test.display, own, RevertToPointerRoot, CurrentTime);
        // Key codes depend on the keyboard's mapping, so the code for Q is looked up rather than
        // written down.
        const KeyCode code = XKeysymToKeycode(test.display, XK_q);
        XTestFakeKeyEvent(test.display, code, True, 0);
        XTestFakeKeyEvent(test.display, code, False, 0);
        XSync(test.display, False);
        // The release follows the press, so once it has arrived the KeyPressed looked up below is
        // in `events` as well.
        ASSERT_TRUE(pumpUntil(window, events,
                              [&] { return findEvent(events, kx::EventType::KeyReleased); }));
        EXPECT_EQ(findEvent(events, kx::EventType::KeyPressed)->key.code, kx::Key::Q);
        // The application's own loop still gets its events.
        bool applicationSawTheKey = false;
        // XPending guards the loop because XNextEvent would block on an empty queue.
        while (XPending(test.display))
        {
            XEvent event;
            XNextEvent(test.display, &event);
            applicationSawTheKey |= event.type == KeyPress;
        }
        EXPECT_TRUE(applicationSawTheKey);
    }
    XWindowAttributes attributes{};
    // A result other than 0 shows that the window outlived the kx::Window that had taken it over;
    // the test then destroys it itself.
    EXPECT_NE(XGetWindowAttributes(test.display, own, &attributes), 0);
    XDestroyWindow(test.display, own);
    XSync(test.display, False);
}

// Hidden and shown again, as the server maps it.
TEST(X11Window, AWindowCanBeHiddenAndShownAgain)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode(90, 60, 32), "shown");
    std::vector<kx::Event> events;
    // Hiding comes twice, so it is also tried on a window that was shown again after being hidden.
    // The state is read from the server, not from the library.
    for (bool visible : {false, true, false})
    {
        window.setVisible(visible);
        EXPECT_TRUE(pumpUntil(
            window, events, [&] { return isViewable(test, window.getSystemHandle()) == visible; }))
            << visible;
    }
}

// The number of windows on the screen, hidden ones too.
unsigned windowsOnTheScreen(const TestDisplay& test)
{
    // XQueryTree lists the root's direct children, mapped or not; windows nested deeper are not
    // counted.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(test.display, DefaultRootWindow(test.display), &root, &parent, &children, &count);
    // The list is null when there are no children, and the count is then 0.
    if (children != nullptr)
        XFree(children);
    return count;
}

// Both APIs use pointers as context handles, so one return type serves both builds. Null means
// that no context is current.
const void* currentContextHandle()
{
#ifdef KELMO_TEST_X11_EGL
    return eglGetCurrentContext();
#else
    return glXGetCurrentContext();
#endif
}

// A context of its own goes with its hidden window, and is current no more.
TEST(X11Context, AStandaloneContextLeavesNothingBehind)
{
    TestDisplay test;
    {
        kx::StandaloneContext first; // the shared context is made once, and stays
    }
    // The library's requests travel on its own connection, so that one is synced before the test's
    // connection counts. Otherwise a window still waiting to be destroyed could be counted.
    XSync(kx::priv::x11::display(), False);
    const unsigned before = windowsOnTheScreen(test);
    const void* handle = nullptr;
    {
        kx::StandaloneContext context; // current while it lives
        // Kept for comparison alone; the context behind it is gone when the handle is used again
        // below.
        handle = currentContextHandle();
        ASSERT_NE(handle, nullptr);
    }
    XSync(kx::priv::x11::display(), False);
    EXPECT_NE(currentContextHandle(), handle);
    EXPECT_EQ(windowsOnTheScreen(test), before);
}

// Objects made in a context that shares with nothing would not show in the
// others: where the shared context could not be made, no further one is.
TEST(X11Context, NoContextIsMadeWhoseSharedContextFailed)
{
    TestDisplay test;
    // A window of no handle: its context cannot be made.
    const std::unique_ptr<kx::priv::WindowImpl> none(kx::priv::WindowImpl::create(0));
    // createContext returns an object even when no context could be made, and hasRenderingContext
    // tells the two apart. That object serves below as the shared context that failed.
    const std::unique_ptr<kx::priv::GlContext> failed =
        kx::priv::backend::createContext(nullptr, kx::ContextSettings(), *none, 32);
    ASSERT_FALSE(failed->hasRenderingContext());
    // A real window this time, so that the missing shared context is what stops the second
    // creation and not the window.
    const Window own =
        XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 0, 0, 40, 30, 0, 0, 0);
    XSync(test.display, False);
    {
        const std::unique_ptr<kx::priv::WindowImpl> owner(kx::priv::WindowImpl::create(own));
        // Begins after the WindowImpl is made, so the text holds what creating the context writes.
        testsupport::ErrCapture err;
        const std::unique_ptr<kx::priv::GlContext> sharer =
            kx::priv::backend::createContext(failed.get(), kx::ContextSettings(), *owner, 32);
        EXPECT_FALSE(sharer->hasRenderingContext());
        EXPECT_NE(err.text().find("the shared context could not be created"), std::string::npos)
            << err.text();
    }
    // The block above has already ended the context and the WindowImpl, so the window is destroyed
    // after those that used it.
    XDestroyWindow(test.display, own);
    XSync(test.display, False);
}

// Whatever is asked for, the configuration chosen draws into a visual of the
// screen's depth: a deeper one carries an alpha channel that a compositing
// manager would show as translucency.
TEST(X11Context, EveryRequestGetsAVisualOfTheScreensDepth)
{
    TestDisplay test;
    const int screenDepth = DefaultDepth(test.display, DefaultScreen(test.display));
    // 3 * 2 * 2 * 2 = 24 requests, from a plain one to 32 bits with depth, stencil and four
    // samples together.
    for (std::uint32_t bits : {16u, 24u, 32u})
        for (std::uint32_t depth : {0u, 24u})
            for (std::uint32_t stencil : {0u, 8u})
                for (std::uint32_t samples : {0u, 4u})
                {
                    kx::ContextSettings requested;
                    requested.depthBits = depth;
                    requested.stencilBits = stencil;
                    requested.aaLevel = samples;
                    const kx::priv::x11::ContextConfig chosen =
                        kx::priv::x11::chooseContextConfig(bits, requested);
                    // 0 is not a visual's id and would mean that no configuration was chosen.
                    ASSERT_NE(chosen.visual, 0u);
                    XVisualInfo wanted{};
                    wanted.visualid = chosen.visual;
                    int count = 0;
                    // Visual ids belong to the server, so an id chosen over the library's
                    // connection can be looked up over the test's. VisualIDMask makes the id the
                    // one field compared.
                    XVisualInfo* visual =
                        XGetVisualInfo(test.display, VisualIDMask, &wanted, &count);
                    ASSERT_NE(visual, nullptr);
                    // On a screen of depth 24, a request for 32 bits must still end in a visual of
                    // depth 24.
                    EXPECT_EQ(visual->depth, screenDepth)
                        << bits << " " << depth << " " << stencil << " " << samples;
                    XFree(visual);
                }
}

} // namespace
