// Colour constants and arithmetic; rectangle containment and intersection,
// including rectangles with a negative width or height.
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Rect.hpp>

#include <gtest/gtest.h>

#include <ostream>

namespace kx
{
void PrintTo(const Color& c, std::ostream* out)
{
    *out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
template <typename T> void PrintTo(const Rect<T>& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ")";
}
} // namespace kx

namespace
{

using kx::Color;
using kx::FloatRect;
using kx::IntRect;

TEST(Color, ConstantsHoldTheirComponents)
{
    struct Case
    {
        const Color& constant;
        Color expected;
    };
    const Case cases[] = {
        {Color::Black, {0, 0, 0, 255}},       {Color::White, {255, 255, 255, 255}},
        {Color::Red, {255, 0, 0, 255}},       {Color::Green, {0, 255, 0, 255}},
        {Color::Blue, {0, 0, 255, 255}},      {Color::Yellow, {255, 255, 0, 255}},
        {Color::Magenta, {255, 0, 255, 255}}, {Color::Cyan, {0, 255, 255, 255}},
        {Color::Transparent, {0, 0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(c.constant, c.expected);
    EXPECT_EQ(Color(), Color::Black);
}

TEST(Color, SumAndDifferenceSaturate)
{
    const Color a(200, 10, 128, 255);
    const Color b(100, 20, 127, 1);
    EXPECT_EQ(a + b, Color(255, 30, 255, 255));
    EXPECT_EQ(a - b, Color(100, 0, 1, 254));
    EXPECT_EQ(b - a, Color(0, 10, 0, 0));
    // Below the limits every channel, alpha included, is summed or subtracted.
    EXPECT_EQ(Color(1, 2, 3, 40) + Color(4, 5, 6, 50), Color(5, 7, 9, 90));
    EXPECT_EQ(Color(9, 8, 7, 90) - Color(4, 5, 6, 50), Color(5, 3, 1, 40));
    Color c = a;
    c += b;
    EXPECT_EQ(c, a + b);
    c = a;
    c -= b;
    EXPECT_EQ(c, a - b);
}

TEST(Color, ProductModulates)
{
    struct Case
    {
        Color left;
        Color right;
        Color product;
    };
    const Case cases[] = {
        {{10, 20, 30, 40}, Color::White, {10, 20, 30, 40}},            // white changes nothing
        {{10, 20, 30, 40}, Color::Transparent, {0, 0, 0, 0}},          // nothing survives zero
        {{255, 128, 3, 255}, {128, 128, 128, 128}, {128, 64, 1, 128}}, // rounded down
        {{255, 255, 255, 255}, {1, 254, 0, 255}, {1, 254, 0, 255}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.left * c.right, c.product);
        EXPECT_EQ(c.right * c.left, c.product);
        Color m = c.left;
        m *= c.right;
        EXPECT_EQ(m, c.product);
    }
}

TEST(Rect, ContainsTheTopLeftEdgesButNotTheBottomRight)
{
    struct Case
    {
        IntRect rect;
        int x;
        int y;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20, 5, 4}, 10, 20, true},    {{10, 20, 5, 4}, 14, 23, true},
        {{10, 20, 5, 4}, 15, 20, false},   {{10, 20, 5, 4}, 10, 24, false},
        {{10, 20, 5, 4}, 9, 21, false},    {{10, 20, 5, 4}, 12, 19, false},
        {{10, 20, -5, -4}, 5, 16, true},   {{10, 20, -5, -4}, 9, 19, true}, // spans leftwards
        {{10, 20, -5, -4}, 10, 18, false}, {{10, 20, -5, -4}, 12, 18, false},
        {{0, 0, 0, 0}, 0, 0, false}, // the empty rectangle holds nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.rect) + " (" + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + ")");
        EXPECT_EQ(c.rect.contains(c.x, c.y), c.inside);
        EXPECT_EQ(c.rect.contains(kx::Vector2i(c.x, c.y)), c.inside);
    }
    EXPECT_TRUE(FloatRect(0.f, 0.f, 1.f, 1.f).contains(0.999f, 0.f));
    EXPECT_FALSE(FloatRect(0.f, 0.f, 1.f, 1.f).contains(1.f, 0.5f));
}

TEST(Rect, IntersectionIsTheSharedAreaWithAPositiveSize)
{
    struct Case
    {
        IntRect a;
        IntRect b;
        bool meet;
        IntRect shared;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}}, // one inside the other
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},         // touching edges
        {{0, 0, 10, 10}, {0, 10, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, false, {}},
        {{10, 10, -10, -10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}}, // negative sizes
        {{0, 0, 10, 10}, {3, 3, 0, 4}, false, {}},                // no width, no area
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " and " + ::testing::PrintToString(c.b));
        IntRect shared(1, 2, 3, 4);
        EXPECT_EQ(c.a.intersects(c.b, shared), c.meet);
        EXPECT_EQ(shared, c.shared);
        EXPECT_EQ(c.b.intersects(c.a), c.meet);
    }
}

} // namespace

TEST(Rect, MadeFromAndReadAsAPositionAndASize)
{
    const kx::FloatRect rect(kx::Vector2f(10.f, -20.f), kx::Vector2f(64.f, -32.f));
    EXPECT_EQ(rect, kx::FloatRect(10.f, -20.f, 64.f, -32.f));
    EXPECT_EQ(rect.getPosition(), kx::Vector2f(10.f, -20.f));
    EXPECT_EQ(rect.getSize(), kx::Vector2f(64.f, -32.f));
    EXPECT_EQ(IntRect(3, 4, 5, 6).getPosition(), kx::Vector2i(3, 4));
    EXPECT_EQ(IntRect(3, 4, 5, 6).getSize(), kx::Vector2i(5, 6));
}
