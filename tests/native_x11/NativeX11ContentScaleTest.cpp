// The content scale on the X11 backend: the Xft.dpi resource of the root
// window's RESOURCE_MANAGER over 96, set from the test's own connection as
// xrdb sets it, and ContentScaleChanged when it changes while a window is
// open.
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "NativeX11Support.hpp"

#include <kelmo/window/Window.hpp>

#include <X11/Xatom.h>

#include <string>
#include <vector>

namespace
{

// Sets the resources as xrdb would; an empty text removes them.
void setResources(const TestDisplay& test, const std::string& text)
{
    const Window root = DefaultRootWindow(test.display);
    if (text.empty())
        XDeleteProperty(test.display, root, XA_RESOURCE_MANAGER);
    else
        XChangeProperty(test.display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    XSync(test.display, False);
}

TEST(X11ContentScale, IsTheXftDpiResourceOver96)
{
    TestDisplay test;
    ASSERT_NE(test.display, nullptr);
    struct Case
    {
        const char* resources;
        float scale;
    };
    const Case cases[] = {
        {"", 1.f},
        {"Xft.dpi:\t96\n", 1.f},
        {"Xft.dpi:\t144\n", 1.5f},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t120.0\nXft.hinting:\t1\n", 1.25f},
        {"*dpi:\t192\n", 2.f},
        {"Xft.Dpi:\t192\n", 2.f}, // by its class
        {"Xcursor.size:\t24\n", 1.f},
        {"Xft.dpi:\tlarge\n", 1.f},
        {"Xft.dpi:\t-96\n", 1.f},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.resources);
        setResources(test, testCase.resources);
        // Read at once while no window of the library's own watches it.
        kx::Window window;
        kx::Window made(kx::VideoMode(120, 90, 24), "scale");
        ASSERT_TRUE(made.isOpen());
        EXPECT_FLOAT_EQ(made.getContentScale(), testCase.scale);
        EXPECT_FLOAT_EQ(window.getContentScale(), 1.f); // not open
    }
    setResources(test, "");
}

TEST(X11ContentScale, AChangeWhileAWindowIsOpenIsReportedAndTheSizeKept)
{
    TestDisplay test;
    ASSERT_NE(test.display, nullptr);
    setResources(test, "Xft.dpi:\t96\n");
    kx::Window window(kx::VideoMode(200, 100, 24), "scaled");
    // The root window's change reaches the first window to look; the other
    // hears of it too.
    kx::Window other(kx::VideoMode(80, 60, 24), "other");
    ASSERT_TRUE(window.isOpen());
    EXPECT_FLOAT_EQ(window.getContentScale(), 1.f);
    const struct
    {
        const char* resources;
        float scale;
    } steps[] = {{"Xft.dpi:\t144\n", 1.5f}, {"", 1.f}, {"Xft.dpi:\t192\n", 2.f}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.resources);
        setResources(test, step.resources);
        std::vector<kx::Event> events;
        ASSERT_TRUE(pumpUntil(
            window, events,
            [&] { return findEvent(events, kx::EventType::ContentScaleChanged) != nullptr; }));
        EXPECT_FLOAT_EQ(findEvent(events, kx::EventType::ContentScaleChanged)->contentScale.scale,
                        step.scale);
        EXPECT_FLOAT_EQ(window.getContentScale(), step.scale);
        EXPECT_EQ(window.getSize(), kx::Vector2u(200, 100));
        std::vector<kx::Event> otherEvents;
        ASSERT_TRUE(pumpUntil(
            other, otherEvents,
            [&] { return findEvent(otherEvents, kx::EventType::ContentScaleChanged) != nullptr; }));
        EXPECT_FLOAT_EQ(
            findEvent(otherEvents, kx::EventType::ContentScaleChanged)->contentScale.scale,
            step.scale);
    }
    other.close();
    // Another resource changing, or the same scale set again, is no news:
    // the next event is the next real change's.
    setResources(test, "Xft.dpi:\t192\nXft.antialias:\t1\n");
    setResources(test, "Xft.dpi:\t192.0\n");
    setResources(test, "Xft.dpi:\t96\n");
    std::vector<kx::Event> events;
    ASSERT_TRUE(pumpUntil(
        window, events,
        [&] { return findEvent(events, kx::EventType::ContentScaleChanged) != nullptr; }));
    EXPECT_FLOAT_EQ(findEvent(events, kx::EventType::ContentScaleChanged)->contentScale.scale, 1.f);
    setResources(test, "");
}

// A window taken over reads the scale but leaves the news to its
// application, as on Windows.
TEST(X11ContentScale, ATakenOverWindowReadsTheScaleWithoutEvents)
{
    TestDisplay test;
    ASSERT_NE(test.display, nullptr);
    setResources(test, "Xft.dpi:\t144\n");
    const Window own =
        XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 0, 0, 100, 80, 0, 0, 0);
    XSync(test.display, False);
    kx::Window window(static_cast<kx::WindowHandle>(own));
    EXPECT_FLOAT_EQ(window.getContentScale(), 1.5f);
    kx::Event event;
    while (window.pollEvent(event))
        EXPECT_NE(event.type, kx::EventType::ContentScaleChanged);
    setResources(test, "Xft.dpi:\t96\n");
    EXPECT_FLOAT_EQ(window.getContentScale(), 1.f);
    while (window.pollEvent(event))
        EXPECT_NE(event.type, kx::EventType::ContentScaleChanged);
    window.close();
    XDestroyWindow(test.display, own);
    setResources(test, "");
}

} // namespace
