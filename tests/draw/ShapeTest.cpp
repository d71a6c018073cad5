// Shapes and vertex arrays: their bounds, and their pixels in a render window
// read back in-process. Axis-aligned edges on whole pixels cover exactly the
// pixels whose centres lie inside, so those pixels are exact. Runs over the
// stand-in and under Wine.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/CircleShape.hpp>
#include <kelmo/graphics/ConvexShape.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/VertexArray.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using drawtest::expectRegion;
using drawtest::Frame;
using drawtest::pack;
using kx::Color;
using kx::FloatRect;
using kx::IntRect;
using kx::Vector2f;

namespace
{

const Color red(255, 0, 0, 255);
const Color green(0, 255, 0, 255);
const std::uint32_t black = pack(Color(0, 0, 0, 255));

::testing::AssertionResult sameRect(const FloatRect& actual, const FloatRect& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.left << ", " << actual.top << ", " << actual.width << ", "
           << actual.height << ") instead of (" << expected.left << ", " << expected.top << ", "
           << expected.width << ", " << expected.height << ")";
}

class ShapePixels : public ::testing::Test
{
protected:
    // Clears to black, draws, and reads the frame back before presenting.
    Frame drawn(const kx::Drawable& drawable)
    {
        window.clear();
        window.draw(drawable);
        EXPECT_TRUE(window.setActive(true));
        Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        return frame;
    }

    drawtest::NativeView view;
    kx::RenderWindow window{view.handle()};
};

} // namespace

TEST(ShapeBounds, OutlineWidensTheLocalBoundsAndTheTransformMovesTheGlobalOnes)
{
    struct Case
    {
        float thickness;
        FloatRect local;
    };
    const Case cases[] = {
        {0.f, FloatRect(0, 0, 20, 10)},
        {2.f, FloatRect(-2, -2, 24, 14)},
        {-3.f, FloatRect(0, 0, 20, 10)}, // inwards: the points bound it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.thickness);
        kx::RectangleShape shape(Vector2f(20, 10));
        shape.setOutlineThickness(c.thickness);
        EXPECT_TRUE(sameRect(shape.getLocalBounds(), c.local));
        shape.setPosition(100, 50);
        shape.setRotation(90); // x becomes down, y becomes left
        const FloatRect global = shape.getGlobalBounds();
        EXPECT_NEAR(global.left, 100 - (c.local.top + c.local.height), 1e-4);
        EXPECT_NEAR(global.top, 50 + c.local.left, 1e-4);
        EXPECT_NEAR(global.width, c.local.height, 1e-4);
        EXPECT_NEAR(global.height, c.local.width, 1e-4);
    }
}

TEST(ShapeBounds, CirclePointsStartAtTheTopAndGoClockwise)
{
    kx::CircleShape circle(10.f, 4);
    ASSERT_EQ(circle.getPointCount(), 4u);
    const Vector2f expected[] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(circle.getPoint(i).x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(circle.getPoint(i).y, expected[i].y, 1e-5) << i;
    }
    EXPECT_TRUE(sameRect(circle.getLocalBounds(), FloatRect(0, 0, 20, 20)));
    circle.setPointCount(2); // too few to enclose anything
    EXPECT_TRUE(sameRect(circle.getLocalBounds(), FloatRect()));
}

TEST(ShapeBounds, ConvexShapeAndVertexArrayBoundTheirPoints)
{
    kx::ConvexShape triangle(3);
    triangle.setPoint(0, Vector2f(5, 2));
    triangle.setPoint(1, Vector2f(15, 12));
    triangle.setPoint(2, Vector2f(-5, 8));
    EXPECT_TRUE(sameRect(triangle.getLocalBounds(), FloatRect(-5, 2, 20, 10)));

    kx::VertexArray array(kx::Triangles);
    EXPECT_TRUE(sameRect(array.getBounds(), FloatRect()));
    array.append(kx::Vertex(Vector2f(3, -1)));
    array.append(kx::Vertex(Vector2f(-2, 4)));
    EXPECT_TRUE(sameRect(array.getBounds(), FloatRect(-2, -1, 5, 5)));
}

// What a vertex array is made with and how it is changed.
TEST(ShapeBounds, AVertexArrayKeepsItsTypeAndVerticesAsMadeAndChanged)
{
    const kx::VertexArray empty;
    EXPECT_EQ(empty.getPrimitiveType(), kx::Points);
    EXPECT_EQ(empty.getVertexCount(), 0u);

    kx::VertexArray array(kx::LineStrip, 3);
    EXPECT_EQ(array.getPrimitiveType(), kx::LineStrip);
    ASSERT_EQ(array.getVertexCount(), 3u);
    EXPECT_EQ(array[2].color, Color::White);
    array.setPrimitiveType(kx::TriangleFan);
    EXPECT_EQ(array.getPrimitiveType(), kx::TriangleFan);
    array.resize(5);
    EXPECT_EQ(array.getVertexCount(), 5u);
    array.clear();
    EXPECT_EQ(array.getVertexCount(), 0u);
    EXPECT_TRUE(sameRect(array.getBounds(), FloatRect()));
}

TEST_F(ShapePixels, FillAndOutlineCoverExactlyTheirPixels)
{
    struct Case
    {
        const char* name;
        float thickness;
        IntRect fill;    // red
        IntRect outline; // green, minus the fill
    };
    // The rectangle's points span (10, 10) to (30, 20).
    const Case cases[] = {
        {"no outline", 0.f, IntRect(10, 10, 20, 10), IntRect()},
        {"outwards", 2.f, IntRect(10, 10, 20, 10), IntRect(8, 8, 24, 14)},
        {"inwards", -3.f, IntRect(13, 13, 14, 4), IntRect(10, 10, 20, 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::RectangleShape shape(Vector2f(20, 10));
        shape.setPosition(10, 10);
        shape.setFillColor(red);
        shape.setOutlineColor(green);
        shape.setOutlineThickness(c.thickness);
        const Frame frame = drawn(shape);
        EXPECT_EQ(expectRegion(frame, c.fill, pack(red)), "");
        if (c.thickness != 0.f)
        {
            EXPECT_EQ(expectRegion(frame, c.outline, pack(green), c.fill), "");
        }
        const IntRect covered = c.thickness > 0.f ? c.outline : IntRect(10, 10, 20, 10);
        EXPECT_EQ(expectRegion(frame, IntRect(0, 0, 60, 40), black, covered), "");
    }
}

TEST_F(ShapePixels, ChangingTheFillColourAloneRecolours)
{
    kx::RectangleShape shape(Vector2f(4, 4));
    shape.setFillColor(red);
    drawn(shape);
    shape.setFillColor(green);
    EXPECT_EQ(expectRegion(drawn(shape), IntRect(0, 0, 4, 4), pack(green)), "");
}

TEST_F(ShapePixels, TextureRectangleIsStretchedOverTheFill)
{
    const std::unique_ptr<kx::Texture> picture = rendertest::makePictureTexture();
    struct Case
    {
        const char* name;
        IntRect textureRect;
        Vector2f size;
    };
    const Case cases[] = {
        {"whole picture", IntRect(0, 0, 64, 32), Vector2f(64, 32)},
        {"magnified twice", IntRect(0, 0, 64, 32), Vector2f(128, 64)},
        {"right half", IntRect(32, 0, 32, 32), Vector2f(32, 32)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::RectangleShape shape(c.size);
        shape.setTexture(picture.get());
        shape.setTextureRect(c.textureRect);
        shape.setPosition(100, 100);
        const Frame frame = drawn(shape);
        const float scaleX = c.size.x / static_cast<float>(c.textureRect.width);
        const float scaleY = c.size.y / static_cast<float>(c.textureRect.height);
        std::string mismatches;
        for (int y = 0; y < static_cast<int>(c.size.y) && mismatches.empty(); ++y)
            for (int x = 0; x < static_cast<int>(c.size.x) && mismatches.empty(); ++x)
            {
                const int u = c.textureRect.left + static_cast<int>((x + 0.5f) / scaleX);
                const int v = c.textureRect.top + static_cast<int>((y + 0.5f) / scaleY);
                if (frame.at(100 + x, 100 + y) != rendertest::pictureTexel(u, v))
                    mismatches =
                        "first wrong pixel at " + std::to_string(x) + ", " + std::to_string(y);
            }
        EXPECT_EQ(mismatches, "");
    }
}

TEST_F(ShapePixels, ConvexQuadAndVertexArrayFillTheirRectangles)
{
    kx::ConvexShape quad(4);
    const Vector2f corners[] = {{40, 50}, {70, 50}, {70, 60}, {40, 60}};
    for (std::size_t i = 0; i < 4; ++i)
        quad.setPoint(i, corners[i]);
    quad.setFillColor(green);
    EXPECT_EQ(expectRegion(drawn(quad), IntRect(30, 40, 50, 30), black, IntRect(40, 50, 30, 10)),
              "");
    EXPECT_EQ(expectRegion(drawn(quad), IntRect(40, 50, 30, 10), pack(green)), "");

    // Six vertices: drawn with the target's matrix, not pre-transformed.
    kx::VertexArray triangles(kx::Triangles);
    const Vector2f points[] = {{5, 5}, {25, 5}, {5, 15}, {5, 15}, {25, 5}, {25, 15}};
    for (const Vector2f& point : points)
        triangles.append(kx::Vertex(point, red, Vector2f()));
    const Frame frame = drawn(triangles);
    EXPECT_EQ(expectRegion(frame, IntRect(5, 5, 20, 10), pack(red)), "");
    EXPECT_EQ(expectRegion(frame, IntRect(0, 0, 40, 30), black, IntRect(5, 5, 20, 10)), "");
}

TEST_F(ShapePixels, CircleFillsItsCentreAndLeavesItsCornersEmpty)
{
    kx::CircleShape circle(20.f, 40);
    circle.setPosition(50, 50);
    circle.setFillColor(red);
    const Frame frame = drawn(circle);
    // Inside the inscribed square and outside the circle's bounding box
    // corners, away from the edge where coverage depends on the polygon.
    EXPECT_EQ(expectRegion(frame, IntRect(58, 58, 24, 24), pack(red)), "");
    EXPECT_EQ(expectRegion(frame, IntRect(50, 50, 4, 4), black), "");
    EXPECT_EQ(expectRegion(frame, IntRect(86, 86, 4, 4), black), "");
}

TEST_F(ShapePixels, PointsLinesAndLineStripsJoinTheSameFourVerticesEachItsOwnWay)
{
    // A square's corners at pixel centres, clockwise from the top left; the
    // probes are the middles of its four sides and of its inside.
    const Vector2f corners[] = {{10.5f, 10.5f}, {50.5f, 10.5f}, {50.5f, 30.5f}, {10.5f, 30.5f}};
    struct Probe
    {
        int x, y;
    };
    const Probe top{30, 10}, right{50, 20}, bottom{30, 30}, left{10, 20}, inside{30, 20};
    struct Case
    {
        const char* name;
        kx::PrimitiveType type;
        bool top, right, bottom, left, inside;
    };
    const Case cases[] = {
        {"points", kx::Points, false, false, false, false, false},
        {"lines: the first and the second pair", kx::Lines, true, false, true, false, false},
        {"line strip: three sides", kx::LineStrip, true, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::VertexArray array(c.type);
        for (const Vector2f& corner : corners)
            array.append(kx::Vertex(corner, red, Vector2f()));
        const Frame frame = drawn(array);
        EXPECT_EQ(frame.at(10, 10), pack(red)) << "the first corner is always drawn";
        const std::pair<Probe, bool> expected[] = {
            {top, c.top}, {right, c.right}, {bottom, c.bottom}, {left, c.left}, {inside, c.inside}};
        for (const auto& [probe, lit] : expected)
            EXPECT_EQ(frame.at(probe.x, probe.y), lit ? pack(red) : black)
                << "at " << probe.x << ", " << probe.y;
    }
}

TEST_F(ShapePixels, TheOutlineOfATexturedShapeTakesItsColourAlone)
{
    const std::unique_ptr<kx::Texture> picture = rendertest::makePictureTexture();
    kx::RectangleShape shape(Vector2f(64, 32));
    shape.setTexture(picture.get());
    shape.setPosition(100, 100);
    shape.setOutlineThickness(4);
    shape.setOutlineColor(green);
    EXPECT_EQ(
        expectRegion(drawn(shape), IntRect(96, 96, 72, 40), pack(green), IntRect(100, 100, 64, 32)),
        "");
}

// An acute corner's mitre reaches further than the thickness, so that both
// of its edges move out by exactly the thickness.
TEST(ShapeBounds, MitredCornersMoveEveryEdgeOutByTheThickness)
{
    kx::ConvexShape triangle(3);
    triangle.setPoint(0, Vector2f(0, 0));
    triangle.setPoint(1, Vector2f(40, 0));
    triangle.setPoint(2, Vector2f(0, 40));
    triangle.setOutlineThickness(4);
    const FloatRect bounds = triangle.getLocalBounds();
    const float reach = 40.f + 4.f * (1.f + std::sqrt(2.f)); // the 45-degree corners
    EXPECT_FLOAT_EQ(bounds.left, -4.f);
    EXPECT_FLOAT_EQ(bounds.top, -4.f);
    EXPECT_NEAR(bounds.left + bounds.width, reach, 1e-3);
    EXPECT_NEAR(bounds.top + bounds.height, reach, 1e-3);
}

TEST_F(ShapePixels, ATextureResetsTheRectangleOnRequestOrWhenTheShapeHasNone)
{
    const std::unique_ptr<kx::Texture> picture = rendertest::makePictureTexture(); // 64 by 32
    kx::Texture small;
    kx::Image image;
    ASSERT_TRUE(image.create(4, 2, red));
    ASSERT_TRUE(small.loadFromImage(image));
    struct Case
    {
        const char* name;
        bool textured;     // the picture given first, its rectangle reset
        IntRect rectangle; // then set, when not empty
        bool reset;
        IntRect expected;
    };
    const Case cases[] = {
        {"first texture", false, IntRect(), false, IntRect(0, 0, 4, 2)},
        {"first texture, rectangle set before", false, IntRect(1, 1, 2, 1), false,
         IntRect(1, 1, 2, 1)},
        {"texture replaced", true, IntRect(), false, IntRect(0, 0, 64, 32)},
        {"texture replaced, reset asked", true, IntRect(), true, IntRect(0, 0, 4, 2)},
        {"rectangle set, reset asked", true, IntRect(8, 8, 8, 8), true, IntRect(0, 0, 4, 2)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::RectangleShape shape(Vector2f(8, 8));
        if (c.textured)
            shape.setTexture(picture.get(), true);
        if (c.rectangle != IntRect())
            shape.setTextureRect(c.rectangle);
        shape.setTexture(&small, c.reset);
        EXPECT_EQ(shape.getTextureRect(), c.expected);
    }
}
