// Render textures: what is drawn into one, read back from its own context,
// and the texture drawn as a sprite in a window, the right way up; sizes it
// refuses. Runs over the stand-in and under Wine.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <string>

using drawtest::expectRegion;
using drawtest::Frame;
using drawtest::pack;
using kx::Color;
using kx::IntRect;
using kx::Vector2f;

namespace
{

const Color red(255, 0, 0, 255);
const Color blue(0, 0, 255, 255);
const Color black(0, 0, 0, 255);

// A blue 40 by 24 target with a red 10 by 5 mark in its top-left corner:
// any mirror shows where the mark lands.
void drawMarked(kx::RenderTexture& target)
{
    target.clear(blue);
    kx::RectangleShape mark(Vector2f(10, 5));
    mark.setFillColor(red);
    target.draw(mark);
    target.display();
}

} // namespace

TEST(RenderTexture, DrawsIntoItsTextureTopRowFirstInItsView)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(40, 24));
    EXPECT_EQ(target.getSize(), kx::Vector2u(40, 24));
    EXPECT_EQ(target.getTexture().getSize(), kx::Vector2u(40, 24));
    drawMarked(target);

    // Read from the framebuffer object itself: row 0 of OpenGL is the bottom.
    ASSERT_TRUE(target.setActive(true));
    const Frame frame = drawtest::readFrame(40, 24);
    EXPECT_EQ(expectRegion(frame, IntRect(0, 0, 10, 5), pack(red)), "");
    EXPECT_EQ(expectRegion(frame, IntRect(0, 0, 40, 24), pack(blue), IntRect(0, 0, 10, 5)), "");
}

TEST(RenderTexture, TextureReadsBackUpright)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(40, 24));
    drawMarked(target);
    const kx::Image image = target.getTexture().copyToImage();
    ASSERT_EQ(image.getSize(), kx::Vector2u(40, 24));
    EXPECT_EQ(image.getPixel(0, 0), red);
    EXPECT_EQ(image.getPixel(9, 4), red);
    EXPECT_EQ(image.getPixel(10, 4), blue);
    EXPECT_EQ(image.getPixel(0, 5), blue);
    EXPECT_EQ(image.getPixel(39, 23), blue);
}

TEST(RenderTexture, TextureShowsTheDrawingUprightAsASprite)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(40, 24));
    drawMarked(target);

    drawtest::NativeView view;
    kx::RenderWindow window(view.handle());
    for (int frameIndex = 0; frameIndex < 2; ++frameIndex) // the second through the cache
    {
        SCOPED_TRACE(frameIndex);
        kx::Sprite sprite(target.getTexture());
        sprite.setPosition(20, 30);
        window.clear(black);
        window.draw(sprite);
        ASSERT_TRUE(window.setActive(true));
        const Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        EXPECT_EQ(expectRegion(frame, IntRect(20, 30, 10, 5), pack(red)), "");
        EXPECT_EQ(expectRegion(frame, IntRect(20, 30, 40, 24), pack(blue), IntRect(20, 30, 10, 5)),
                  "");
        EXPECT_EQ(expectRegion(frame, IntRect(0, 0, 80, 70), pack(black), IntRect(20, 30, 40, 24)),
                  "");
    }
}

TEST(RenderTexture, RedrawnContentReachesTheWindowAfterDisplay)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));
    drawtest::NativeView view;
    kx::RenderWindow window(view.handle());
    kx::Sprite sprite(target.getTexture());
    for (const Color& colour : {red, blue})
    {
        target.clear(colour);
        target.display();
        window.clear(black);
        window.draw(sprite);
        ASSERT_TRUE(window.setActive(true));
        const Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        EXPECT_EQ(expectRegion(frame, IntRect(0, 0, 8, 8), pack(colour)), "");
    }
}

TEST(RenderTexture, RefusesEmptyAndOversizedTargetsWithOneLine)
{
    const std::uint32_t maximum = kx::Texture::getMaximumSize();
    const std::string max = std::to_string(maximum);
    const std::string over = std::to_string(maximum + 1);
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        std::string line;
    };
    const Case cases[] = {
        {0, 10, "Failed to create render texture, invalid size (0x10)\n"},
        {10, 0, "Failed to create render texture, invalid size (10x0)\n"},
        {maximum + 1, 4,
         "Failed to create render texture, its size is too high (" + over + "x4, maximum is " +
             max + "x" + max + ")\n"},
        {4, maximum + 1,
         "Failed to create render texture, its size is too high (4x" + over + ", maximum is " +
             max + "x" + max + ")\n"},
    };
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(6, 6));
    for (const Case& c : cases)
    {
        drawtest::ErrCapture capture;
        EXPECT_FALSE(target.create(c.width, c.height));
        EXPECT_EQ(capture.text(), c.line);
        // The earlier target is kept.
        EXPECT_EQ(target.getSize(), kx::Vector2u(6, 6));
        EXPECT_TRUE(target.setActive(true));
    }

    kx::RenderTexture never;
    drawtest::ErrCapture capture;
    EXPECT_FALSE(never.create(0, 0));
    EXPECT_FALSE(never.setActive(true));
    never.clear(red); // nothing to draw into: ignored
    never.display();
    EXPECT_EQ(capture.text(), "Failed to create render texture, invalid size (0x0)\n");
}
