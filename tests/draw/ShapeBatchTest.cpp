// A shape batch against the same shapes drawn one by one: the same pixels,
// bit for bit, in one draw call per run of one texture (a shape's fill with
// its texture, its outline without), counted by the stand-in's recording
// driver.
#include "BatchTestSupport.hpp"
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/CircleShape.hpp>
#include <kelmo/graphics/ConvexShape.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/ShapeBatch.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using batchtest::drawCallsOf;
using batchtest::pixelsOf;

// Side in pixels of both render textures. Shape positions are taken modulo 90 plus a fraction, so
// before a parent transform they lie between 0.3 and 89.7, inside the 96.
constexpr unsigned targetSize = 96;

// Red and green encode the column and row, so no two texels are alike and a wrong texture
// coordinate shows up as a wrong colour. The largest channel values are 240, and 96 + 15 * 8 + 15
// = 231 for alpha, so no cast wraps, and every texel stays translucent.
kx::Image patternImage()
{
    kx::Image image;
    image.create(16, 16);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            image.setPixel(x, y,
                           kx::Color(static_cast<std::uint8_t>(x * 16),
                                     static_cast<std::uint8_t>(y * 16),
                                     static_cast<std::uint8_t>((x ^ y) * 16),
                                     static_cast<std::uint8_t>(96 + x * 8 + y)));
    return image;
}

struct BatchCase
{
    // Becomes part of the test's name, so it must be unique and hold only characters GoogleTest
    // accepts there.
    const char* name;
    int count;
    bool textured;
    float outline; // thickness; 0: none
    kx::Transform parent;
    // Draw calls expected for the whole batch, not for each shape.
    std::size_t drawCalls;
};

// Circles, rectangles and convex shapes in turn: turned, scaled, tinted,
// overlapping, at fractions of a pixel.
std::vector<std::unique_ptr<kx::Shape>> makeShapes(const BatchCase& c, const kx::Texture& texture)
{
    // Everything below depends only on the index and the case, so every run builds the same
    // shapes.
    std::vector<std::unique_ptr<kx::Shape>> shapes;
    for (int i = 0; i < c.count; ++i)
    {
        std::unique_ptr<kx::Shape> shape;
        if (i % 3 == 0)
            shape = std::make_unique<kx::CircleShape>(3.f + static_cast<float>(i % 7), 5 + i % 20);
        else if (i % 3 == 1)
            shape = std::make_unique<kx::RectangleShape>(
                kx::Vector2f(4.f + static_cast<float>(i % 9), 3.f + static_cast<float>(i % 5)));
        else
        {
            // Held by its own type while the points are set, then moved into the base pointer. The
            // points go round the outline in order, which keeps the polygon convex.
            auto convex = std::make_unique<kx::ConvexShape>(4);
            convex->setPoint(0, kx::Vector2f(0, 0));
            convex->setPoint(1, kx::Vector2f(9, 2));
            convex->setPoint(2, kx::Vector2f(7, 8));
            convex->setPoint(3, kx::Vector2f(1, 6));
            shape = std::move(convex);
        }
        if (c.textured)
            shape->setTexture(&texture);
        shape->setOutlineThickness(c.outline);
        shape->setOutlineColor(kx::Color(30, 200, 90, static_cast<std::uint8_t>(120 + i % 100)));
        // The remainder is taken before the subtraction: for i = 30, green is 255 - 210 % 200 =
        // 245 and alpha is 150 + 330 % 106 = 162. Alpha stays within 150 to 255, so many fills
        // blend, and overlapping shapes come out different if the batch changes their order.
        shape->setFillColor(kx::Color(255, static_cast<std::uint8_t>(255 - i * 7 % 200), 200,
                                      static_cast<std::uint8_t>(150 + i * 11 % 106)));
        shape->setOrigin(3.f, 2.f);
        // 37 and 53 share no factor with 90, so positions repeat only after 90 shapes; with 300
        // shapes, several share each spot.
        shape->setPosition(static_cast<float>((i * 37) % 90) + 0.3f,
                           static_cast<float>((i * 53) % 90) + 0.7f);
        shape->setRotation(static_cast<float>(i * 29 % 360));
        shape->setScale(0.6f + static_cast<float>(i % 4) * 0.45f,
                        1.3f - static_cast<float>(i % 3) * 0.3f);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

class ShapeBatchDriver : public ::testing::TestWithParam<BatchCase>
{
protected:
    // Runs after a failed ASSERT too, so driver state does not leak into the next case.
    void TearDown() override { standin::resetGlDriver(); }
};

} // namespace

TEST_P(ShapeBatchDriver, DrawsTheShapesPixelsInOneCallPerTextureRun)
{
    const BatchCase& c = GetParam();
    kx::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage()));
    const std::vector<std::unique_ptr<kx::Shape>> shapes = makeShapes(c, texture);
    kx::RenderStates states;
    states.transform = c.parent;

    kx::RenderTexture single;
    // The reference picture. Both targets need the same size, clear colour and states, since
    // translucent shapes blend with the background.
    ASSERT_TRUE(single.create(targetSize, targetSize));
    single.clear(kx::Color(20, 40, 60, 255));
    for (const auto& shape : shapes)
        single.draw(*shape, states);

    kx::ShapeBatch batch;
    batch.add(kx::ConvexShape(2)); // fewer than three points: nothing
    for (const auto& shape : shapes)
        batch.add(*shape);
    // Equality with the list's size also shows that the two-point shape added first was not
    // counted.
    EXPECT_EQ(batch.getShapeCount(), shapes.size());

    kx::RenderTexture batched;
    ASSERT_TRUE(batched.create(targetSize, targetSize));
    batched.clear(kx::Color(20, 40, 60, 255));
    EXPECT_EQ(drawCallsOf([&] { batched.draw(batch, states); }), c.drawCalls);

    const std::vector<std::uint8_t> expected = pixelsOf(single);
    const std::vector<std::uint8_t> actual = pixelsOf(batched);
    // Must stop the test on a mismatch, because the loop indexes both buffers by the first one's
    // size.
    ASSERT_EQ(expected.size(), actual.size());
    std::size_t differing = 0;
    // Compares four bytes at a time and adds one per differing pixel, so a mismatch gives one
    // total instead of thousands of failures.
    for (std::size_t i = 0; i < expected.size(); i += 4)
        differing += std::memcmp(&expected[i], &actual[i], 4) != 0;
    EXPECT_EQ(differing, 0u) << "pixels differ";

    // Cleared, it draws nothing.
    batch.clear();
    EXPECT_EQ(batch.getShapeCount(), 0u);
    EXPECT_EQ(drawCallsOf([&] { batched.draw(batch, states); }), 0u);
}

// With outlines but no texture, 300 shapes stay one run. With both, fill and outline alternate
// between texture and none, so nothing merges: 60 * 2 = 120 calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeBatchDriver,
    ::testing::Values(
        BatchCase{"OneShape", 1, false, 0.f, kx::Transform(), 1},
        BatchCase{"ManyWithOutlines", 300, false, 1.5f, kx::Transform(), 1},
        BatchCase{"TexturedUnderAParentTransform", 300, true, 0.f,
                  kx::Transform(0.9f, -0.2f, 6.5f, 0.3f, 1.1f, -3.25f, 0.f, 0.f, 1.f), 1},
        BatchCase{"TexturedWithOutlinesTakingTurns", 60, true, -2.f, kx::Transform(), 120}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });
