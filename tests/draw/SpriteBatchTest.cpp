// A sprite batch against the same sprites drawn one by one: the same pixels,
// bit for bit, in one draw call per run of one texture, counted by the
// stand-in's recording driver.
#include "BatchTestSupport.hpp"
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/SpriteBatch.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{

using batchtest::drawCallsOf;
using batchtest::pixelsOf;

// Both targets share this size, which the byte-by-byte comparison of their pixels needs.
constexpr unsigned targetSize = 96;

// Texels that differ everywhere, with varying alpha, so any shift of a
// coordinate or of the blending shows.
kx::Image patternImage(std::uint8_t seed)
{
    kx::Image image;
    // No channel wraps at 256: the largest colour value with seed 7 is 15 * 16 + 7 = 247, and
    // alpha runs from 96 to 96 + 120 + 15 = 231, so no texel is fully opaque or fully clear.
    image.create(16, 16);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            image.setPixel(x, y,
                           kx::Color(static_cast<std::uint8_t>(x * 16 + seed),
                                     static_cast<std::uint8_t>(y * 16),
                                     static_cast<std::uint8_t>((x ^ y) * 16 + seed),
                                     static_cast<std::uint8_t>(96 + x * 8 + y)));
    return image;
}

struct BatchCase
{
    const char* name;
    int count;            // sprites
    int textureEvery;     // a run of this many shares a texture; 0: all one
    kx::Transform parent; // the states' transform both ways are drawn with
    bool smooth;
};

// Sprites turned, scaled, mirrored, tinted and overlapping.
std::vector<kx::Sprite> makeSprites(const BatchCase& c, const kx::Texture& a, const kx::Texture& b)
{
    std::vector<kx::Sprite> sprites;
    for (int i = 0; i < c.count; ++i)
    {
        // With runs of 7, sprites 0 to 6 use the first texture, 7 to 13 the second, then the first
        // again. The test for zero comes first and so also prevents a division by zero.
        const bool second = c.textureEvery > 0 && (i / c.textureEvery) % 2 == 1;
        kx::Sprite sprite(second ? b : a);
        const int w = 4 + i % 12;
        // Every fifth sprite has a negative width, which mirrors it: starting at w and going back
        // w texels covers 0 to w. As w runs from 4 to 15, all rectangles stay inside the 16 by 16
        // texture.
        sprite.setTextureRect(i % 5 == 0 ? kx::IntRect(w, 2, -w, 13)
                                         : kx::IntRect(1, i % 3, w, 12));
        sprite.setOrigin(static_cast<float>(w) / 2.f, 6.f);
        sprite.setPosition(static_cast<float>((i * 37) % 90) + 0.3f,
                           static_cast<float>((i * 53) % 90) + 0.7f);
        sprite.setRotation(static_cast<float>(i * 29 % 360));
        sprite.setScale(0.6f + static_cast<float>(i % 4) * 0.45f,
                        1.3f - static_cast<float>(i % 3) * 0.3f);
        // The remainder is taken before the subtraction, so green stays within 56 to 255 and alpha
        // within 150 to 255. Every sprite therefore remains visible, and overlaps depend on the
        // drawing order.
        sprite.setColor(kx::Color(255, static_cast<std::uint8_t>(255 - i * 7 % 200), 255,
                                  static_cast<std::uint8_t>(150 + i * 11 % 106)));
        sprites.push_back(sprite);
    }
    return sprites;
}

class SpriteBatchDriver : public ::testing::TestWithParam<BatchCase>
{
protected:
    // Runs after each case, so driver state from one does not reach the next.
    void TearDown() override { standin::resetGlDriver(); }
};

} // namespace

TEST_P(SpriteBatchDriver, DrawsTheSpritesPixelsInOneCallPerTextureRun)
{
    const BatchCase& c = GetParam();
    kx::Texture a;
    kx::Texture b;
    ASSERT_TRUE(a.loadFromImage(patternImage(0)));
    ASSERT_TRUE(b.loadFromImage(patternImage(7)));
    a.setSmooth(c.smooth);
    b.setSmooth(c.smooth);
    const std::vector<kx::Sprite> sprites = makeSprites(c, a, b);
    kx::RenderStates states;
    states.transform = c.parent;

    // The reference picture: the same sprites in the same order, over the same background and with
    // the same states. Any difference must then come from the batching.
    kx::RenderTexture single;
    ASSERT_TRUE(single.create(targetSize, targetSize));
    single.clear(kx::Color(20, 40, 60, 255));
    for (const kx::Sprite& sprite : sprites)
        single.draw(sprite, states);

    kx::SpriteBatch batch;
    kx::Sprite untextured; // draws nothing either way
    // The sprite without a texture is added first, yet it must neither be counted nor cost a draw
    // call.
    batch.add(untextured);
    for (const kx::Sprite& sprite : sprites)
        batch.add(sprite);
    EXPECT_EQ(batch.getSpriteCount(), sprites.size());

    kx::RenderTexture batched;
    ASSERT_TRUE(batched.create(targetSize, targetSize));
    batched.clear(kx::Color(20, 40, 60, 255));
    // Only the batch's draw is inside the counted function, so the clear before it does not add to
    // the number.
    const std::size_t calls = drawCallsOf([&] { batched.draw(batch, states); });
    // Rounds up, because the last run may be short: 120 sprites in runs of 7 give (120 + 6) / 7 =
    // 18, that is 17 full runs and one sprite. A single texture is one run, handled apart to avoid
    // dividing by zero.
    const std::size_t runs =
        c.textureEvery == 0
            ? 1
            : static_cast<std::size_t>((c.count + c.textureEvery - 1) / c.textureEvery);
    EXPECT_EQ(calls, runs);

    const std::vector<std::uint8_t> expected = pixelsOf(single);
    const std::vector<std::uint8_t> actual = pixelsOf(batched);
    ASSERT_EQ(expected.size(), actual.size());
    std::size_t differing = 0;
    // Compares four bytes at a time, so a pixel counts once however many of its channels differ.
    for (std::size_t i = 0; i < expected.size(); i += 4)
        differing += std::memcmp(&expected[i], &actual[i], 4) != 0;
    EXPECT_EQ(differing, 0u) << "pixels differ";

    // Cleared, it draws nothing.
    batch.clear();
    // Checked only after the pixels were read, so this draw cannot affect the comparison.
    EXPECT_EQ(drawCallsOf([&] { batched.draw(batch, states); }), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBatchDriver,
    ::testing::Values(BatchCase{"OneSprite", 1, 0, kx::Transform(), false},
                      BatchCase{"ManyOfOneTexture", 300, 0, kx::Transform(), false},
                      BatchCase{"SmoothUnderAParentTransform", 300, 0,
                                kx::Transform(0.9f, -0.2f, 6.5f, 0.3f, 1.1f, -3.25f, 0.f, 0.f, 1.f),
                                true},
                      BatchCase{"TexturesTakingTurns", 120, 7, kx::Transform(), false}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });
