// Fullscreen windows on the X11 backend: the output's mode switched through
// XRandR and given back when the window loses the focus or goes, refusals
// that open a normal window. Xvfb offers its screen's mode alone; the test
// adds a smaller one to its output as a user would with xrandr --addmode.
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "NativeX11Support.hpp"

#include <ErrCapture.hpp>

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The test's view of the screen's primary (or first) output.
struct TestOutput
{
    // The connection is borrowed and has to outlive this object. A server may name no primary
    // output, in which case the first one listed is used; output stays 0 if there is none, and the
    // tests check for that before switching modes.
    explicit TestOutput(Display* display) : display(display)
    {
        resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        output = XRRGetOutputPrimary(display, DefaultRootWindow(display));
        if (output == 0 && resources && resources->noutput > 0)
            output = resources->outputs[0];
    }
    ~TestOutput()
    {
        if (resources)
            XRRFreeScreenResources(resources);
    }
    // The destructor frees resources, so a copy would free the same block a second time.
    TestOutput(const TestOutput&) = delete;
    TestOutput& operator=(const TestOutput&) = delete;

    // The size of the output's current mode, read afresh.
    kx::Vector2u currentSize() const
    {
        // A new query each time, because the snapshot taken in the constructor does not follow
        // later mode switches.
        XRRScreenResources* now = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        XRROutputInfo* info = XRRGetOutputInfo(display, now, output);
        kx::Vector2u size(0, 0);
        // An output that is switched off has no CRTC; the size then stays 0 by 0.
        if (info && info->crtc)
        {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, now, info->crtc);
            size = kx::Vector2u(crtc->width, crtc->height);
            XRRFreeCrtcInfo(crtc);
        }
        if (info)
            XRRFreeOutputInfo(info);
        XRRFreeScreenResources(now);
        return size;
    }

    // Adds a mode of that size and rate to the output; false where the server
    // refuses.
    bool addMode(unsigned width, unsigned height, unsigned long rate = 60)
    {
        XRRModeInfo mode{};
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        // Keeps the names of two modes of one size apart: 1024 by 768 is "1024x768" at 60 and
        // "1024x768_75" at 75.
        if (rate != 60)
            name += "_" + std::to_string(rate);
        mode.width = width;
        mode.height = height;
        // The clock is the rate times the total pixels of a frame, blanking included, the same
        // totals as hTotal and vTotal below. For 800 by 600 at 60 that is 60 * 960 * 630 =
        // 36288000, which currentRate() divides back to 60.
        mode.dotClock = rate * (width + 160) * (height + 30);
        mode.hSyncStart = width + 48;
        mode.hSyncEnd = width + 80;
        mode.hTotal = width + 160;
        mode.vSyncStart = height + 3;
        mode.vSyncEnd = height + 9;
        mode.vTotal = height + 30;
        // The structure only points at the characters, so the string has to live until the request
        // has been made.
        mode.name = const_cast<char*>(name.c_str());
        mode.nameLength = static_cast<unsigned>(name.size());
        int failed = 0;
        // Xlib's default handler ends the program on a protocol error. With this one in place, a
        // server that refuses the mode lets the test go on and skip.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const RRMode id = XRRCreateMode(display, DefaultRootWindow(display), &mode);
        XSync(display, False);
        // Creating a mode only makes it known to the screen; it can be used on the output once it
        // is added there.
        if (id != 0)
            XRRAddOutputMode(display, output, id);
        XSync(display, False);
        return id != 0 && failed == 0;
    }

    // The rate of the output's current mode, read afresh.
    double currentRate() const
    {
        XRRScreenResources* now = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        XRROutputInfo* info = XRRGetOutputInfo(display, now, output);
        double rate = 0;
        if (info && info->crtc)
        {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, now, info->crtc);
            for (int m = 0; m < now->nmode; ++m)
                if (now->modes[m].id == crtc->mode)
                    rate = double(now->modes[m].dotClock) /
                           (double(now->modes[m].hTotal) * now->modes[m].vTotal);
            XRRFreeCrtcInfo(crtc);
        }
        if (info)
            XRRFreeOutputInfo(info);
        XRRFreeScreenResources(now);
        return rate;
    }

    // Adds an interlaced mode of that size; false where the server refuses.
    bool addInterlacedMode(unsigned width, unsigned height)
    {
        XRRModeInfo mode{};
        std::string name = std::to_string(width) + "x" + std::to_string(height) + "i";
        mode.width = width;
        mode.height = height;
        mode.hTotal = width + 160;
        mode.vTotal = height + 30;
        // The same sum as in addMode, so by its timings this is an ordinary mode of rate 60; the
        // flag below is what sets it apart.
        mode.dotClock = 60ul * mode.hTotal * mode.vTotal;
        mode.hSyncStart = width + 48;
        mode.hSyncEnd = width + 80;
        mode.vSyncStart = height + 3;
        mode.vSyncEnd = height + 9;
        mode.modeFlags = RR_Interlace;
        mode.name = const_cast<char*>(name.c_str());
        mode.nameLength = static_cast<unsigned>(name.size());
        const RRMode id = XRRCreateMode(display, DefaultRootWindow(display), &mode);
        XSync(display, False);
        if (id != 0)
            XRRAddOutputMode(display, output, id);
        XSync(display, False);
        return id != 0;
    }

    // The sizes of the output's modes as the server lists them, repeats kept.
    std::vector<kx::Vector2u> modeSizes() const
    {
        XRRScreenResources* now = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        XRROutputInfo* info = XRRGetOutputInfo(display, now, output);
        std::vector<kx::Vector2u> sizes;
        // The output lists only ids; the sizes are in the screen's mode list, hence the search for
        // each id. A size with two rates has two ids and so appears twice. Without output
        // information the loop does not run and the list is empty.
        for (int i = 0; info && i < info->nmode; ++i)
            for (int m = 0; m < now->nmode; ++m)
                if (now->modes[m].id == info->modes[i])
                    sizes.emplace_back(now->modes[m].width, now->modes[m].height);
        if (info)
            XRRFreeOutputInfo(info);
        XRRFreeScreenResources(now);
        return sizes;
    }

    Display* display;
    XRRScreenResources* resources = nullptr;
    RROutput output = 0;
};

// The size Xlib stored for this connection, not a fresh query, so it suits a check made before any
// mode is switched.
kx::Vector2u screenSize(Display* display)
{
    return kx::Vector2u(static_cast<unsigned>(DisplayWidth(display, DefaultScreen(display))),
                        static_cast<unsigned>(DisplayHeight(display, DefaultScreen(display))));
}

TEST(X11Fullscreen, AtTheDesktopModeCoversTheScreen)
{
    TestDisplay test;
    testsupport::ErrCapture err;
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    EXPECT_EQ(kx::Vector2u(desktop.width, desktop.height), screenSize(test.display));
    kx::Window window(desktop, "full", kx::Style::Fullscreen);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(window.getPosition(), kx::Vector2i(0, 0));
    EXPECT_EQ(window.getSize(), kx::Vector2u(desktop.width, desktop.height));
    const Window handle = window.getSystemHandle();
    std::vector<unsigned char> state = test.property(handle, "_NET_WM_STATE");
    // Exactly one atom is expected. Format 32 data comes as longs, so one item is sizeof(long)
    // bytes and is read back as a long.
    ASSERT_EQ(state.size(), sizeof(long));
    EXPECT_EQ(*reinterpret_cast<const long*>(state.data()),
              static_cast<long>(test.atom("_NET_WM_STATE_FULLSCREEN")));
    // Without a window manager nobody would place it: the library does.
    XWindowAttributes attributes{};
    XGetWindowAttributes(test.display, handle, &attributes);
    EXPECT_TRUE(attributes.override_redirect);
    // No title bar or border on a fullscreen window.
    unsigned long count = 0;
    const std::vector<unsigned char> motif =
        test.property(handle, "_MOTIF_WM_HINTS", nullptr, &count);
    ASSERT_EQ(count, 5u);
    // Item 2 of the five longs in the Motif hints is the decorations field, where 0 asks for none.
    EXPECT_EQ(reinterpret_cast<const unsigned long*>(motif.data())[2], 0u);
}

// No title bar or border, whatever else the style asks for.
TEST(X11Fullscreen, HasNoDecorationsWhateverTheStyle)
{
    TestDisplay test;
    kx::Window window(kx::VideoMode::getDesktopMode(), "full",
                      kx::Style::Fullscreen | kx::Style::Default);
    ASSERT_TRUE(window.isOpen());
    unsigned long count = 0;
    const std::vector<unsigned char> motif =
        test.property(window.getSystemHandle(), "_MOTIF_WM_HINTS", nullptr, &count);
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(reinterpret_cast<const unsigned long*>(motif.data())[2], 0u);
}

TEST(X11Fullscreen, RefusedRequestsOpenNormalWindows)
{
    struct Case
    {
        kx::VideoMode mode;
        const char* reason;
    };
    // One case for each ground of refusal: a size the output lacks, and the screen's own size at a
    // depth other than the screen's. The second shows that a matching size alone is not enough.
    const Case cases[] = {
        {kx::VideoMode(123, 45, 32), "the display does not offer that mode"},
        {kx::VideoMode(1920, 1080, 16), "X cannot change the screen's depth"},
    };
    TestDisplay test;
    for (const Case& c : cases)
    {
        testsupport::ErrCapture err;
        kx::Window window(c.mode, "refused", kx::Style::Fullscreen);
        ASSERT_TRUE(window.isOpen());
        EXPECT_NE(err.text().find(c.reason), std::string::npos) << err.text();
        EXPECT_NE(err.text().find("it opens as a normal window instead"), std::string::npos);
        XWindowAttributes attributes{};
        XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
        EXPECT_FALSE(attributes.override_redirect);
        // The refused window must not keep the fullscreen state, or a window manager would still
        // treat it as fullscreen.
        EXPECT_FALSE(test.property(window.getSystemHandle(), "_NET_WM_STATE").size());
        // A normal window of the default style: decorated and resizable.
        unsigned long count = 0;
        const std::vector<unsigned char> motif =
            test.property(window.getSystemHandle(), "_MOTIF_WM_HINTS", nullptr, &count);
        ASSERT_EQ(count, 5u);
        EXPECT_EQ(reinterpret_cast<const unsigned long*>(motif.data())[2],
                  2u | 4u | 8u | 16u | 32u | 64u);
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(test.display, window.getSystemHandle(), &hints, &supplied), 0);
        // A maximum size in the hints would tell window managers that the window cannot grow, so
        // its absence is what shows the window as resizable.
        EXPECT_FALSE(hints.flags & PMaxSize);
    }
}

TEST(X11Fullscreen, OneAtATimeAndFreedWhenItCloses)
{
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    // Both windows are gone at the closing brace below. The third then opens without a message
    // only if the place of the first was given back; clearing the capture keeps the second's
    // message out of that check.
    testsupport::ErrCapture err;
    {
        kx::Window first(desktop, "first", kx::Style::Fullscreen);
        kx::Window second(desktop, "second", kx::Style::Fullscreen);
        EXPECT_NE(err.text().find("Only one fullscreen window is allowed at a time"),
                  std::string::npos);
    }
    err.clear();
    kx::Window third(desktop, "third", kx::Style::Fullscreen);
    EXPECT_EQ(err.text(), "");
}

TEST(X11Fullscreen, ModeSwitchIsUndoneOnFocusLossAndOnClose)
{
    TestDisplay test;
    TestOutput output(test.display);
    // The mode is added before anything is opened, since the library can switch only to a mode the
    // output lists.
    if (output.output == 0 || !output.addMode(800, 600))
        GTEST_SKIP() << "the X server does not take a new mode";
    // Read after the new mode was added but before the switch: this is the size that has to come
    // back.
    const kx::Vector2u desktop = output.currentSize();
    {
        kx::Window window(kx::VideoMode(800, 600, 32), "switched", kx::Style::Fullscreen);
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(output.currentSize(), kx::Vector2u(800, 600));
        std::vector<kx::Event> events;
        // The focus has to have arrived first; otherwise taking it away might not be seen as a
        // loss.
        ASSERT_TRUE(pumpUntil(window, events,
                              [&] { return findEvent(events, kx::EventType::FocusGained); }));
        // Another client's window takes the focus.
        XSetWindowAttributes attributes{};
        // Keeps a window manager, if there is one, from intercepting the map request, so the
        // window is shown directly.
        attributes.override_redirect = True;
        const Window other = XCreateWindow(test.display, DefaultRootWindow(test.display), 0, 0, 10,
                                           10, 0, CopyFromParent, InputOutput, CopyFromParent,
                                           CWOverrideRedirect, &attributes);
        // Mapped and synced before it gets the focus, because X raises an error for giving the
        // focus to a window that is not viewable.
        XMapRaised(test.display, other);
        XSync(test.display, False);
        XSetInputFocus(test.display, other, RevertToPointerRoot, CurrentTime);
        XSync(test.display, False);
        // The library acts on the focus change when the window's events are handled, so the
        // output's size is checked between pumps and not just once.
        EXPECT_TRUE(pumpUntil(window, events, [&] { return output.currentSize() == desktop; }));
        XSetInputFocus(test.display, window.getSystemHandle(), RevertToPointerRoot, CurrentTime);
        XSync(test.display, False);
        EXPECT_TRUE(pumpUntil(window, events,
                              [&] { return output.currentSize() == kx::Vector2u(800, 600); }));
        XDestroyWindow(test.display, other);
        XSync(test.display, False);
    }
    // The focus had returned and the mode was switched again when the window was destroyed, so
    // here the closing itself has to restore the desktop's size.
    EXPECT_EQ(output.currentSize(), desktop);
}

// The output's modes at the screen's depth (24 bits of colour on Xvfb, which
// count 32), each size once however many rates it has, the largest first.
TEST(X11Fullscreen, ModesAreTheOutputsSizesAtTheScreensDepth)
{
    TestDisplay test;
    TestOutput output(test.display);
    // 1024 by 768 goes in at two rates, to give the library a repeated size that it must report
    // once.
    if (output.output == 0 || !output.addMode(1024, 768) || !output.addMode(1024, 768, 75) ||
        !output.addMode(640, 480))
        GTEST_SKIP() << "the X server does not take a new mode";
    std::vector<kx::Vector2u> sizes = output.modeSizes();
    // Makes sure the server really lists the size twice; with a single entry the comparison below
    // would say nothing about repeats.
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), kx::Vector2u(1024, 768)), 2);
    // Sorted by width, then height, both falling. That is the order expected of the library, and
    // it puts equal sizes side by side, which std::unique needs.
    std::sort(sizes.begin(), sizes.end(),
              [](const kx::Vector2u& a, const kx::Vector2u& b)
              { return std::tie(a.x, a.y) > std::tie(b.x, b.y); });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<kx::VideoMode> expected;
    for (const kx::Vector2u& size : sizes)
        expected.emplace_back(size.x, size.y, 32);

    const std::vector<kx::VideoMode> modes = kx::VideoMode::getFullscreenModes();
    EXPECT_EQ(modes, expected);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), kx::VideoMode(1920, 1080, 32));

    struct Case
    {
        kx::VideoMode mode;
        bool valid;
    };
    // The invalid ones each miss in one respect: a listed size at 16 or 24 bits, a listed size
    // with its sides swapped, and a size that is not listed. The 24 fails although the screen has
    // 24 bits of colour, since such a screen counts as 32.
    const Case cases[] = {
        {{1920, 1080, 32}, true}, {{1024, 768, 32}, true},  {{640, 480, 32}, true},
        {{1024, 768, 16}, false}, {{1024, 768, 24}, false}, {{768, 1024, 32}, false},
        {{1000, 700, 32}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mode.isValid(), c.valid)
            << c.mode.width << " x " << c.mode.height << " x " << c.mode.bitsPerPixel;
}
// Of the modes of the size asked for, the one of the highest rate; an
// interlaced mode is no fullscreen mode.
TEST(X11Fullscreen, TheHighestRateOfTheSizeAndNoInterlacedMode)
{
    TestDisplay test;
    TestOutput output(test.display);
    // The highest rate is added between the two lower ones, so taking simply the first or the last
    // of the three would not pass.
    if (output.output == 0 || !output.addMode(800, 600, 50) || !output.addMode(800, 600, 85) ||
        !output.addMode(800, 600, 70) || !output.addInterlacedMode(720, 400))
        GTEST_SKIP() << "the X server does not take a new mode";
    for (const kx::VideoMode& mode : kx::VideoMode::getFullscreenModes())
        EXPECT_NE(kx::Vector2u(mode.width, mode.height), kx::Vector2u(720, 400));
    kx::Window window(kx::VideoMode(800, 600, 32), "rate", kx::Style::Fullscreen);
    ASSERT_EQ(output.currentSize(), kx::Vector2u(800, 600));
    // The size is the same for all three modes, so only the rate tells which was chosen. The
    // margin of 0.5 allows for rounding and is far too small to let 70 pass for 85.
    EXPECT_NEAR(output.currentRate(), 85.0, 0.5);
}
} // namespace
