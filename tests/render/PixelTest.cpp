// Real pixels: a sprite drawn into a render window over a 300 by 400 view is
// read back from the window's context before the frame is presented. Runs
// over the stand-in and under Wine.
#include "SpriteScene.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

TEST(SpritePixels, ReadBackShowsThePictureWhereTheTransformPutsIt)
{
    rendertest::NativeView view;
    rendertest::SpriteScene scene(view.handle());
    ASSERT_EQ(scene.texture->getSize(), kx::Vector2u(64, 32));
    scene.draw();
    ASSERT_TRUE(scene.window.setActive(true));
    const std::vector<std::uint32_t> frame = rendertest::readFrame(300, 400);
    EXPECT_EQ(rendertest::comparePicture([&](int x, int y) { return frame[y * 300 + x]; }), "");
    scene.window.display();
}

TEST(SpritePixels, SecondFrameIsTheSame)
{
    // The second draw goes through the cache: only the draw call itself.
    rendertest::NativeView view;
    rendertest::SpriteScene scene(view.handle());
    scene.draw();
    scene.window.display();
    scene.draw();
    ASSERT_TRUE(scene.window.setActive(true));
    const std::vector<std::uint32_t> frame = rendertest::readFrame(300, 400);
    EXPECT_EQ(rendertest::comparePicture([&](int x, int y) { return frame[y * 300 + x]; }), "");
}

} // namespace

namespace
{

constexpr std::uint32_t opaqueBlack = 0xFF000000u;

// Draws `sprite` with `states` into a cleared 300 by 400 view and reads the
// frame back before it is presented.
std::vector<std::uint32_t> drawnFrame(kx::RenderWindow& window, const kx::Sprite& sprite,
                                      const kx::RenderStates& states)
{
    window.clear(kx::Color(0, 0, 0, 255));
    window.draw(sprite, states);
    EXPECT_TRUE(window.setActive(true));
    return rendertest::readFrame(300, 400);
}

TEST(SpritePixels, MirroredRectanglesFlipThePictureInPlace)
{
    struct Case
    {
        kx::IntRect rect;
        bool flipX;
        bool flipY;
    };
    const int w = rendertest::pictureWidth;
    const int h = rendertest::pictureHeight;
    const Case cases[] = {{kx::IntRect(w, 0, -w, h), true, false},
                          {kx::IntRect(0, h, w, -h), false, true},
                          {kx::IntRect(w, h, -w, -h), true, true}};
    rendertest::NativeView view;
    kx::RenderWindow window(view.handle());
    const std::unique_ptr<kx::Texture> texture = rendertest::makePictureTexture();
    for (const Case& c : cases)
    {
        kx::Sprite sprite(*texture);
        sprite.setTextureRect(c.rect);
        sprite.setPosition(100, 100);
        const std::vector<std::uint32_t> frame =
            drawnFrame(window, sprite, kx::RenderStates::defaultStates);
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const std::uint32_t expected =
                    rendertest::pictureTexel(c.flipX ? w - 1 - x : x, c.flipY ? h - 1 - y : y);
                mismatches += frame[(100 + y) * 300 + 100 + x] != expected;
            }
        EXPECT_EQ(mismatches, 0) << "flip x " << c.flipX << ", flip y " << c.flipY;
        EXPECT_EQ(frame[99 * 300 + 99], opaqueBlack);
        EXPECT_EQ(frame[(100 + h) * 300 + 100 + w], opaqueBlack);
    }
    window.display();
}

TEST(SpritePixels, IncomingStatesApplyAfterTheSpritesOwnTransform)
{
    rendertest::NativeView view;
    kx::RenderWindow window(view.handle());
    const std::unique_ptr<kx::Texture> texture = rendertest::makePictureTexture();
    kx::Sprite sprite(*texture);
    sprite.setPosition(10, 20);
    kx::RenderStates doubled = kx::RenderStates::defaultStates;
    doubled.transform = kx::Transform(2, 0, 0, 0, 2, 0, 0, 0, 1);
    const std::vector<std::uint32_t> frame = drawnFrame(window, sprite, doubled);
    // Texel (x, y) covers the two by two pixels from 2 * (x + 10, y + 20); the
    // other order of the product would start the picture at (10, 20).
    const int texels[][2] = {{1, 1}, {20, 20}, {40, 5}, {63, 31}};
    for (const auto& texel : texels)
    {
        const int px = 2 * (texel[0] + 10) + 1;
        const int py = 2 * (texel[1] + 20) + 1;
        EXPECT_EQ(frame[py * 300 + px], rendertest::pictureTexel(texel[0], texel[1]))
            << "texel " << texel[0] << ", " << texel[1];
    }
    EXPECT_EQ(frame[30 * 300 + 15], opaqueBlack);
    window.display();
}

} // namespace
