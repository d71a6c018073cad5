// Real pixels as the stand-in's desktop shows them after display: a capture
// of the view holds the sprite's picture.
#include "SpriteScene.hpp"

#include <kelmo/graphics/Image.hpp>

#include <standin/window_control.hpp>

#include <gtest/gtest.h>

namespace
{

TEST(SpriteCapture, PresentedFrameShowsThePicture)
{
    rendertest::NativeView view;
    rendertest::SpriteScene scene(view.handle());
    scene.draw();
    scene.window.display();

    // The view has no frame: its capture is its client area.
    ASSERT_TRUE(standin::captureWindow(view.handle(), "sprite_capture.png"));
    kx::Image capture;
    ASSERT_TRUE(capture.loadFromFile("sprite_capture.png"));
    ASSERT_EQ(capture.getSize(), kx::Vector2u(300, 400));
    const std::uint8_t* pixels = capture.getPixelData();
    EXPECT_EQ(rendertest::comparePicture(
                  [&](int x, int y)
                  {
                      const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * 300 + x) * 4;
                      return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                                        static_cast<std::uint32_t>(p[3]) << 24);
                  }),
              "");
    // A probe of the live desktop agrees: screen (150.5, 200.5) shows texel
    // (31, 15), red.
    EXPECT_EQ(standin::clientPixel(view.handle(), 150, 200), 0xFF0000FFu);
}

// GDI paints and OpenGL frames share the desktop's pixel layout; colours
// must come out with red and blue where they were painted, on the live
// desktop and in a PNG capture.
TEST(SpriteCapture, PaintedColourReadsBackAsPainted)
{
    HWND window = CreateWindowExA(0, "STATIC", nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 40, 30,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // Red, green and blue all differ: a swap of two of them shows.
    const COLORREF colour = GetSysColor(COLOR_HIGHLIGHT);
    ASSERT_NE(colour & 0xFFu, (colour >> 16) & 0xFFu);
    HDC dc = GetDC(window);
    const RECT all{0, 0, 40, 30};
    FillRect(dc, &all, GetSysColorBrush(COLOR_HIGHLIGHT));
    ReleaseDC(window, dc);

    EXPECT_EQ(standin::clientPixel(window, 5, 5), 0xFF000000u | colour);
    ASSERT_TRUE(standin::captureWindow(window, "painted_capture.png"));
    kx::Image capture;
    ASSERT_TRUE(capture.loadFromFile("painted_capture.png"));
    const std::uint8_t* p = capture.getPixelData() + (5 * 40 + 5) * 4;
    EXPECT_EQ(static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16), colour);
    DestroyWindow(window);
}

} // namespace
