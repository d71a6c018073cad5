// Real pixels of textures drawn into a render window, and of a window read
// back into an image or a texture: filtering of a magnified texture,
// repeating beyond its edge, tinting, screenshots and window copies. Runs
// over the stand-in and under Wine.
#include "SpriteScene.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

using kx::Color;

constexpr std::uint32_t opaqueBlack = 0xFF000000u;
constexpr std::uint32_t opaqueWhite = 0xFFFFFFFFu;

std::uint32_t packed(const Color& c)
{
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 |
           std::uint32_t{c.a} << 24;
}

std::unique_ptr<kx::Texture> textureOf(std::uint32_t width, std::uint32_t height,
                                       const std::vector<Color>& texels)
{
    kx::Image image;
    EXPECT_TRUE(image.create(width, height));
    for (std::uint32_t i = 0; i < texels.size(); ++i)
        image.setPixel(i % width, i / width, texels[i]);
    auto texture = std::make_unique<kx::Texture>();
    EXPECT_TRUE(texture->loadFromImage(image));
    return texture;
}

// Draws the sprite into the window cleared to black and reads the frame
// before it is presented.
std::vector<std::uint32_t> frameOf(kx::RenderWindow& window, const kx::Sprite& sprite)
{
    window.clear();
    window.draw(sprite);
    EXPECT_TRUE(window.setActive(true));
    return rendertest::readFrame(300, 400);
}

std::uint32_t at(const std::vector<std::uint32_t>& frame, int x, int y)
{
    return frame[static_cast<std::size_t>(y) * 300 + x];
}

int red(std::uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFF);
}

TEST(TexturePixels, MagnifiedTextureIsBlockyOrSmooth)
{
    // Two texels, black and white, drawn 100 pixels wide each: their centres
    // land at x = 50 and x = 150, and pixel x is sampled at x + 0.5.
    rendertest::NativeView view;
    kx::RenderWindow window(view.handle());
    auto texture = textureOf(2, 1, {Color::Black, Color::White});
    kx::Sprite sprite(*texture);
    sprite.setScale(100.f, 100.f);

    const std::vector<std::uint32_t> blocky = frameOf(window, sprite);
    EXPECT_EQ(at(blocky, 99, 50), opaqueBlack);
    EXPECT_EQ(at(blocky, 100, 50), opaqueWhite);
    EXPECT_EQ(at(blocky, 0, 99), opaqueBlack);
    EXPECT_EQ(at(blocky, 199, 0), opaqueWhite);
    EXPECT_EQ(at(blocky, 200, 50), opaqueBlack); // beyond the sprite

    texture->setSmooth(true);
    const std::vector<std::uint32_t> smooth = frameOf(window, sprite);
    // Up to the left texel's centre the edge clamps it: pure black; then a
    // ramp of 255 over 100 pixels, sampled at pixel centres.
    EXPECT_EQ(at(smooth, 10, 50), opaqueBlack);
    EXPECT_EQ(at(smooth, 190, 50), opaqueWhite);
    EXPECT_NEAR(red(at(smooth, 100, 50)), 129, 2); // 255 * 50.5 / 100
    EXPECT_NEAR(red(at(smooth, 75, 50)), 65, 2);   // 255 * 25.5 / 100
    EXPECT_LT(red(at(smooth, 99, 50)), red(at(smooth, 100, 50)));
    window.display();
}

TEST(TexturePixels, RepeatedTextureWrapsBeyondItsEdge)
{
    rendertest::NativeView view;
    kx::RenderWindow window(view.handle());
    const std::vector<Color> texels = {Color::Red, Color::Green, Color::Blue, Color::Yellow};
    auto texture = textureOf(2, 2, texels);
    kx::Sprite sprite(*texture);
    sprite.setTextureRect(kx::IntRect(0, 0, 6, 4)); // three by two copies
    sprite.setScale(10.f, 10.f);

    // The centre of texel (tx, ty) of the 6 by 4 area lands at pixel
    // (10 tx + 5, 10 ty + 5).
    struct Case
    {
        int tx;
        int ty;
        Color repeated;
        Color clamped;
    };
    const Case cases[] = {{0, 0, Color::Red, Color::Red},     {1, 1, Color::Yellow, Color::Yellow},
                          {2, 0, Color::Red, Color::Green},   {5, 1, Color::Yellow, Color::Yellow},
                          {4, 3, Color::Blue, Color::Yellow}, {3, 2, Color::Green, Color::Yellow},
                          {2, 3, Color::Blue, Color::Yellow}};

    const std::vector<std::uint32_t> clamped = frameOf(window, sprite);
    texture->setRepeated(true);
    const std::vector<std::uint32_t> repeated = frameOf(window, sprite);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "texel " << c.tx << ", " << c.ty);
        EXPECT_EQ(at(repeated, 10 * c.tx + 5, 10 * c.ty + 5), packed(c.repeated));
        EXPECT_EQ(at(clamped, 10 * c.tx + 5, 10 * c.ty + 5), packed(c.clamped));
    }
    window.display();
}

TEST(TexturePixels, SpriteColourTintsTheTexture)
{
    rendertest::NativeView view;
    kx::RenderWindow window(view.handle());
    auto texture = textureOf(2, 1, {Color::White, Color(200, 100, 50, 255)});
    kx::Sprite sprite(*texture);
    sprite.setScale(10.f, 10.f);
    sprite.setColor(Color(255, 128, 0, 255));
    EXPECT_EQ(sprite.getColor(), Color(255, 128, 0, 255));
    const std::vector<std::uint32_t> frame = frameOf(window, sprite);
    EXPECT_EQ(at(frame, 5, 5), packed(Color(255, 128, 0, 255)));
    const std::uint32_t tinted = at(frame, 15, 5);
    EXPECT_EQ(red(tinted), 200);
    EXPECT_NEAR(static_cast<int>((tinted >> 8) & 0xFF), 50, 1); // 100 * 128 / 255
    EXPECT_EQ((tinted >> 16) & 0xFF, 0u);
    window.display();
}

// The screenshot of the sprite scene, compared texel by texel.
TEST(WindowReadBack, CaptureHoldsTheFrameTopRowFirst)
{
    rendertest::NativeView view;
    rendertest::SpriteScene scene(view.handle());
    scene.draw();
    const kx::Image shot = scene.window.capture();
    ASSERT_EQ(shot.getSize(), kx::Vector2u(300, 400));
    EXPECT_EQ(rendertest::comparePicture(
                  [&](int x, int y) {
                      return packed(shot.getPixel(static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y)));
                  }),
              "");
    scene.window.display();
}

// Each window captures its own frame, whichever target was drawn last.
TEST(WindowReadBack, CaptureReadsItsOwnWindowAfterAnotherWasDrawn)
{
    rendertest::NativeView firstView, secondView(340, 20);
    kx::RenderWindow first(firstView.handle()), second(secondView.handle());
    first.clear(Color::Red);
    second.clear(Color::Blue);
    for (auto [window, colour] : {std::pair<kx::RenderWindow*, Color>{&first, Color::Red},
                                  {&second, Color::Blue},
                                  {&first, Color::Red}})
    {
        const kx::Image shot = window->capture();
        ASSERT_EQ(shot.getSize(), kx::Vector2u(300, 400));
        EXPECT_EQ(shot.getPixel(150, 200), colour);
    }
    first.display();
    second.display();
}

TEST(WindowReadBack, TextureUpdatedFromTheWindowHoldsTheFrameAtTheOffset)
{
    rendertest::NativeView view;
    rendertest::SpriteScene scene(view.handle());
    scene.draw();
    kx::Texture copy;
    ASSERT_TRUE(copy.create(310, 405));
    kx::Image blank;
    ASSERT_TRUE(blank.create(310, 405, Color::Magenta));
    copy.update(blank);
    copy.update(scene.window, 10, 5);
    const kx::Image texels = copy.copyToImage();
    ASSERT_EQ(texels.getSize(), kx::Vector2u(310, 405));
    EXPECT_EQ(texels.getPixel(9, 100), Color::Magenta);
    EXPECT_EQ(texels.getPixel(100, 4), Color::Magenta);
    EXPECT_EQ(rendertest::comparePicture(
                  [&](int x, int y)
                  {
                      return packed(texels.getPixel(static_cast<std::uint32_t>(x + 10),
                                                    static_cast<std::uint32_t>(y + 5)));
                  }),
              "");
    scene.window.display();
}

TEST(WindowReadBack, WindowThatDoesNotFitTheTextureIsNotCopied)
{
    rendertest::NativeView view;
    rendertest::SpriteScene scene(view.handle());
    scene.draw();
    kx::Texture copy;
    kx::Image blank;
    ASSERT_TRUE(blank.create(300, 400, Color::Magenta));
    ASSERT_TRUE(copy.loadFromImage(blank));
    rendertest::ErrCapture capture;
    copy.update(scene.window, 0, 1);
    EXPECT_EQ(capture.text(), "Cannot update the texture of 300x400 with the window of 300x400 "
                              "at (0, 1): it does not fit\n");
    const kx::Image texels = copy.copyToImage();
    EXPECT_EQ(texels.getPixel(150, 200), Color::Magenta);
    EXPECT_EQ(texels.getPixel(0, 0), Color::Magenta);
    scene.window.display();
}

} // namespace
