// The value types' conveniences: colours without alpha, the vertex
// constructors, and vector arithmetic for each component type.
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace
{

// Every vertex constructor, with what it must leave in each field.
TEST(Vertex, EachConstructorFillsWhatItIsGivenAndDefaultsTheRest)
{
    const kx::Vector2f position(3.f, -4.f), texCoords(16.f, 32.f);
    const kx::Color tint(10, 20, 30);
    const kx::Color white(255, 255, 255, 255);
    const kx::Vector2f origin;
    struct Case
    {
        const char* name;
        kx::Vertex vertex;
        kx::Vector2f position;
        kx::Color color;
        kx::Vector2f texCoords;
    } cases[] = {
        {"nothing", kx::Vertex(), origin, white, origin},
        {"position", kx::Vertex(position), position, white, origin},
        {"position, colour", kx::Vertex(position, tint), position, tint, origin},
        {"position, texture", kx::Vertex(position, texCoords), position, white, texCoords},
        {"position, colour, texture", kx::Vertex(position, tint, texCoords), position, tint,
         texCoords},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.vertex.position, c.position) << c.name;
        EXPECT_EQ(c.vertex.color, c.color) << c.name;
        EXPECT_EQ(c.vertex.texCoords, c.texCoords) << c.name;
    }
}

TEST(Color, ThreeComponentsMakeAnOpaqueColour)
{
    constexpr kx::Color orange(250, 130, 30);
    static_assert(orange.a == 255, "alpha defaults to opaque");
    EXPECT_EQ(orange, kx::Color(250, 130, 30, 255));
    EXPECT_NE(orange, kx::Color(250, 130, 30, 254));
    EXPECT_EQ(kx::Color(1, 2, 3, 0).a, 0) << "a given alpha stays";
}

// One arithmetic case: what an expression gave and what it should give.
template <typename T> struct VectorCase
{
    const char* expression;
    kx::Vector2<T> result;
    kx::Vector2<T> expected;
};

template <typename T> std::vector<VectorCase<T>> arithmeticCases()
{
    using V = kx::Vector2<T>;
    const V a(T(6), T(8)), b(T(2), T(4));
    V sum = a, difference = a, scaled = a, divided = a;
    sum += b;
    difference -= b;
    scaled *= T(3);
    divided /= T(2);
    return {
        {"a + b", a + b, V(T(8), T(12))},      {"a - b", a - b, V(T(4), T(4))},
        {"a * 3", a * T(3), V(T(18), T(24))},  {"3 * a", T(3) * a, V(T(18), T(24))},
        {"a / 2", a / T(2), V(T(3), T(4))},    {"a += b", sum, V(T(8), T(12))},
        {"a -= b", difference, V(T(4), T(4))}, {"a *= 3", scaled, V(T(18), T(24))},
        {"a /= 2", divided, V(T(3), T(4))},
    };
}

TEST(Vector2, ArithmeticForEachComponentType)
{
    for (const auto& c : arithmeticCases<float>())
        EXPECT_EQ(c.result, c.expected) << "float: " << c.expression;
    for (const auto& c : arithmeticCases<std::int32_t>())
        EXPECT_EQ(c.result, c.expected) << "int: " << c.expression;
    for (const auto& c : arithmeticCases<std::uint32_t>())
        EXPECT_EQ(c.result, c.expected) << "unsigned: " << c.expression;
}

TEST(Vector2, SignsScalarsAndConversions)
{
    EXPECT_EQ(-kx::Vector2f(1.5f, -2.f), kx::Vector2f(-1.5f, 2.f));
    EXPECT_EQ(-kx::Vector2i(3, -4), kx::Vector2i(-3, 4));
    // A scalar of another arithmetic type is converted to the component type.
    EXPECT_EQ(kx::Vector2f(1.f, 2.f) * 2, kx::Vector2f(2.f, 4.f));
    EXPECT_EQ(0.5 * kx::Vector2f(1.f, 2.f), kx::Vector2f(0.5f, 1.f));
    EXPECT_EQ(kx::Vector2i(7, -7) / 2, kx::Vector2i(3, -3)) << "integer division truncates";
    // Compound assignment returns the vector it changed.
    kx::Vector2f v(1.f, 1.f);
    (v += kx::Vector2f(1.f, 0.f)) *= 2.f;
    EXPECT_EQ(v, kx::Vector2f(4.f, 2.f));
    // Conversion between component types is explicit and truncates.
    EXPECT_EQ(kx::Vector2i(kx::Vector2f(2.9f, -2.9f)), kx::Vector2i(2, -2));
    EXPECT_EQ(kx::Vector2f(kx::Vector2u(640, 480)), kx::Vector2f(640.f, 480.f));
    static_assert(!std::is_convertible<kx::Vector2f, kx::Vector2i>::value,
                  "no implicit conversion between component types");
    constexpr kx::Vector2f folded = kx::Vector2f(1.f, 2.f) + kx::Vector2f(3.f, 4.f) * 2.f;
    static_assert(folded == kx::Vector2f(7.f, 10.f), "the operators work in constant expressions");
    EXPECT_TRUE(kx::Vector2f(1.f, 2.f) != kx::Vector2f(1.f, 3.f));
}

} // namespace
