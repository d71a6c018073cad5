// Cursors shown by a library-made X window, read back through XFixes (the
// image and hotspot of the cursor under the pointer) from the test's own
// connection.
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "NativeX11Support.hpp"

#include <kelmo/window/Cursor.hpp>

#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <vector>

namespace
{
// What XFixes tells of the cursor on the screen.
struct CursorPicture
{
    unsigned width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<unsigned long> pixels;

    bool operator==(const CursorPicture& other) const
    {
        return width == other.width && height == other.height && xhot == other.xhot &&
               yhot == other.yhot && pixels == other.pixels;
    }
};

CursorPicture currentCursor(Display* display)
{
    CursorPicture picture;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image)
        return picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.xhot = image->xhot;
    picture.yhot = image->yhot;
    // Each a 32-bit ARGB value, which libXfixes widens with its sign.
    const std::size_t count = std::size_t(image->width) * image->height;
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels.push_back(image->pixels[i] & 0xFFFFFFFFul);
    XFree(image);
    return picture;
}

// A visible window with the pointer over its client area.
struct PointedWindow
{
    PointedWindow() : window(kx::VideoMode(200, 150, 32), "cursor")
    {
        int event = 0, error = 0;
        hasFixes = XFixesQueryExtension(test.display, &event, &error);
        window.setVisible(true);
        viewable =
            pumpUntil(window, events,
                      [&]
                      {
                          XWindowAttributes attributes{};
                          XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
                          return attributes.map_state == IsViewable;
                      });
        const kx::Vector2i origin = window.getPosition();
        XTestFakeMotionEvent(test.display, -1, origin.x + 50, origin.y + 40, 0);
        XSync(test.display, False);
    }

    // Pumps the window's events until the screen shows `expected`.
    bool shows(const CursorPicture& expected)
    {
        return pumpUntil(window, events, [&] { return currentCursor(test.display) == expected; });
    }

    TestDisplay test;
    kx::Window window;
    std::vector<kx::Event> events;
    bool hasFixes = false;
    bool viewable = false;
};

// 16 by 8 pixels, each different, half transparent, in R, G, B, A order.
std::vector<std::uint8_t> customPixels()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 16),
                                         static_cast<std::uint8_t>(y * 32), 200, 128});
    return pixels;
}

// The same pixels as the server keeps them: premultiplied ARGB.
CursorPicture customPicture()
{
    CursorPicture picture{16, 8, 3, 5, {}};
    const std::vector<std::uint8_t> pixels = customPixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        auto times = [&](std::uint8_t channel)
        { return static_cast<unsigned long>((channel * pixels[i + 3] + 127) / 255); };
        picture.pixels.push_back(static_cast<unsigned long>(pixels[i + 3]) << 24 |
                                 times(pixels[i]) << 16 | times(pixels[i + 1]) << 8 |
                                 times(pixels[i + 2]));
    }
    return picture;
}
} // namespace

TEST(X11Cursor, ACustomCursorShowsItsPixelsAndHotspotAndGoesBackWhenDestroyed)
{
    PointedWindow pointed;
    ASSERT_TRUE(pointed.viewable);
    if (!pointed.hasFixes)
        GTEST_SKIP() << "the display has no XFixes";
    const CursorPicture before = currentCursor(pointed.test.display);
    {
        kx::Cursor cursor;
        const std::vector<std::uint8_t> pixels = customPixels();
        ASSERT_TRUE(cursor.loadFromPixels(pixels.data(), kx::Vector2u(16, 8), kx::Vector2u(3, 5)));
        pointed.window.setMouseCursor(cursor);
        EXPECT_TRUE(pointed.shows(customPicture()));
    }
    EXPECT_TRUE(pointed.shows(before));
}

// Hidden, the cursor over the window shows no pixel; shown again, the one it
// had.
TEST(X11Cursor, AHiddenCursorShowsNothing)
{
    PointedWindow pointed;
    ASSERT_TRUE(pointed.viewable);
    if (!pointed.hasFixes)
        GTEST_SKIP() << "the display has no XFixes";
    const CursorPicture before = currentCursor(pointed.test.display);
    pointed.window.setMouseCursorVisible(false);
    EXPECT_TRUE(pumpUntil(pointed.window, pointed.events,
                          [&]
                          {
                              const CursorPicture now = currentCursor(pointed.test.display);
                              for (unsigned long pixel : now.pixels)
                                  if (pixel >> 24 != 0)
                                      return false;
                              return !now.pixels.empty();
                          }));
    pointed.window.setMouseCursorVisible(true);
    EXPECT_TRUE(pointed.shows(before));
}

TEST(X11Cursor, EachSystemCursorIsTheCursorFontsShape)
{
    struct Case
    {
        const char* name;
        kx::Cursor::Type type;
        unsigned shape;
    };
    const Case cases[] = {
        {"arrow", kx::Cursor::Type::Arrow, XC_left_ptr},
        {"text", kx::Cursor::Type::Text, XC_xterm},
        {"hand", kx::Cursor::Type::Hand, XC_hand2},
        {"wait", kx::Cursor::Type::Wait, XC_watch},
        {"crosshair", kx::Cursor::Type::Crosshair, XC_crosshair},
        {"size horizontal", kx::Cursor::Type::SizeHorizontal, XC_sb_h_double_arrow},
        {"size vertical", kx::Cursor::Type::SizeVertical, XC_sb_v_double_arrow},
        {"size top left to bottom right", kx::Cursor::Type::SizeTopLeftBottomRight,
         XC_bottom_right_corner},
        {"size bottom left to top right", kx::Cursor::Type::SizeBottomLeftTopRight,
         XC_bottom_left_corner},
        {"not allowed", kx::Cursor::Type::NotAllowed, XC_X_cursor},
        {"help", kx::Cursor::Type::Help, XC_question_arrow},
    };
    PointedWindow pointed;
    ASSERT_TRUE(pointed.viewable);
    if (!pointed.hasFixes)
        GTEST_SKIP() << "the display has no XFixes";
    Display* display = pointed.test.display;
    const ::Window handle = pointed.window.getSystemHandle();
    // The custom cursor in between, so that every case is a change.
    kx::Cursor custom;
    const std::vector<std::uint8_t> pixels = customPixels();
    ASSERT_TRUE(custom.loadFromPixels(pixels.data(), kx::Vector2u(16, 8), kx::Vector2u(3, 5)));
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // The shape as the test's own connection shows it on the window.
        const ::Cursor reference = XCreateFontCursor(display, entry.shape);
        XDefineCursor(display, handle, reference);
        XSync(display, False);
        const CursorPicture expected = currentCursor(display);
        XFreeCursor(display, reference);
        ASSERT_FALSE(expected == customPicture());

        pointed.window.setMouseCursor(custom);
        ASSERT_TRUE(pointed.shows(customPicture()));
        kx::Cursor cursor;
        ASSERT_TRUE(cursor.loadFromSystem(entry.type));
        pointed.window.setMouseCursor(cursor);
        EXPECT_TRUE(pointed.shows(expected));
    }
}
