#include <kelmo/Graphics.hpp>

#include "BlendModeGl.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace
{

// Copied during dynamic initialisation, before main: the default states must
// already be complete then.
const kx::RenderStates statesBeforeMain = kx::RenderStates::defaultStates;

void expectAlphaBlend(const kx::BlendMode& mode)
{
    EXPECT_EQ(mode.colorSrcFactor, kx::BlendMode::SrcAlpha);
    EXPECT_EQ(mode.colorDstFactor, kx::BlendMode::OneMinusSrcAlpha);
    EXPECT_EQ(mode.colorEquation, kx::BlendMode::Add);
    EXPECT_EQ(mode.alphaSrcFactor, kx::BlendMode::One);
    EXPECT_EQ(mode.alphaDstFactor, kx::BlendMode::OneMinusSrcAlpha);
    EXPECT_EQ(mode.alphaEquation, kx::BlendMode::Add);
}

void expectDefaultStates(const kx::RenderStates& states)
{
    expectAlphaBlend(states.blendMode);
    EXPECT_EQ(
        std::memcmp(states.transform.getMatrix(), kx::Transform().getMatrix(), sizeof(float) * 16),
        0);
    EXPECT_EQ(states.texture, nullptr);
    EXPECT_EQ(states.shader, nullptr);
}

} // namespace

TEST(BlendMode, DefaultIsAlphaBlending)
{
    expectAlphaBlend(kx::BlendMode());
    expectAlphaBlend(kx::BlendMode::alphaBlend);
    EXPECT_FALSE(kx::BlendMode() != kx::BlendMode::alphaBlend);
    EXPECT_FALSE(kx::BlendMode() != kx::BlendMode());
    EXPECT_TRUE(kx::BlendMode() == kx::BlendMode::alphaBlend);
}

TEST(BlendMode, ChangingAnyMemberMakesModesUnequal)
{
    using B = kx::BlendMode;
    B modes[6];
    modes[0].colorSrcFactor = B::One;
    modes[1].colorDstFactor = B::Zero;
    modes[2].colorEquation = B::Subtract;
    modes[3].alphaSrcFactor = B::DstAlpha;
    modes[4].alphaDstFactor = B::One;
    modes[5].alphaEquation = B::Subtract;
    for (const B& mode : modes)
    {
        EXPECT_TRUE(mode != B());
        EXPECT_TRUE(B() != mode);
        EXPECT_FALSE(mode == B());
    }
}

TEST(BlendMode, PredefinedModes)
{
    using B = kx::BlendMode;
    EXPECT_TRUE(B::additiveBlend == B(B::SrcAlpha, B::One, B::Add, B::One, B::One, B::Add));
    EXPECT_TRUE(B::multiplyBlend == B(B::DstColor, B::Zero, B::Add, B::DstColor, B::Zero, B::Add));
    EXPECT_TRUE(B::noBlend == B(B::One, B::Zero, B::Add, B::One, B::Zero, B::Add));
    EXPECT_EQ(sizeof(B), 6 * sizeof(std::int32_t));
    EXPECT_EQ(B::OneMinusDstAlpha, 9);
    EXPECT_EQ(B::Subtract, 1);
}

TEST(BlendMode, MapsToTheOpenGlEnumerants)
{
    using B = kx::BlendMode;
    const std::uint32_t expected[] = {0,      1,      0x0300, 0x0301, 0x0306,
                                      0x0307, 0x0302, 0x0303, 0x0304, 0x0305};
    for (int factor = B::Zero; factor <= B::OneMinusDstAlpha; ++factor)
        EXPECT_EQ(kx::priv::factorToGlConstant(static_cast<B::Factor>(factor)), expected[factor])
            << factor;
    EXPECT_EQ(kx::priv::equationToGlConstant(B::Add), 0x8006u);
    EXPECT_EQ(kx::priv::equationToGlConstant(B::Subtract), 0x800Au);
}

TEST(RenderStates, DefaultStatesAreReadyBeforeMain)
{
    expectDefaultStates(statesBeforeMain);
    expectDefaultStates(kx::RenderStates::defaultStates);
    expectDefaultStates(kx::RenderStates());
}

TEST(RenderStates, FromABlendModeAndCopiedWhole)
{
    kx::RenderStates states(kx::BlendMode::noBlend);
    EXPECT_TRUE(states.blendMode == kx::BlendMode::noBlend);
    EXPECT_EQ(states.texture, nullptr);
    states.transform = kx::Transform(1, 0, 5, 0, 1, 6, 0, 0, 1);
    const kx::RenderStates copy = states;
    EXPECT_TRUE(copy.blendMode == kx::BlendMode::noBlend);
    EXPECT_EQ(copy.transform.getMatrix()[12], 5.f);
    EXPECT_EQ(copy.transform.getMatrix()[13], 6.f);
}

TEST(Vertex, LayoutIsFixedForInterleavedArrays)
{
    EXPECT_EQ(sizeof(kx::Vertex), 20u);
    EXPECT_EQ(offsetof(kx::Vertex, position), 0u);
    EXPECT_EQ(offsetof(kx::Vertex, color), 8u);
    EXPECT_EQ(offsetof(kx::Vertex, texCoords), 12u);
    EXPECT_EQ(sizeof(kx::Color), 4u);

    const kx::Vertex vertex(kx::Vector2f(1.f, 2.f), kx::Color(10, 20, 30, 40),
                            kx::Vector2f(3.f, 4.f));
    unsigned char bytes[20];
    std::memcpy(bytes, &vertex, sizeof(bytes));
    const unsigned char rgba[4] = {10, 20, 30, 40};
    EXPECT_EQ(std::memcmp(bytes + 8, rgba, 4), 0);
    float floats[2];
    std::memcpy(floats, bytes + 12, sizeof(floats));
    EXPECT_EQ(floats[0], 3.f);
    EXPECT_EQ(floats[1], 4.f);
}

TEST(Vertex, DefaultIsAWhiteOrigin)
{
    const kx::Vertex vertex;
    EXPECT_EQ(vertex.position, kx::Vector2f(0.f, 0.f));
    EXPECT_EQ(vertex.color, kx::Color(255, 255, 255, 255));
    EXPECT_EQ(vertex.texCoords, kx::Vector2f(0.f, 0.f));
}

TEST(PrimitiveType, ValuesInOrder)
{
    EXPECT_EQ(kx::Points, 0);
    EXPECT_EQ(kx::Lines, 1);
    EXPECT_EQ(kx::LineStrip, 2);
    EXPECT_EQ(kx::Triangles, 3);
    EXPECT_EQ(kx::TriangleStrip, 4);
    EXPECT_EQ(kx::TriangleFan, 5);
    EXPECT_EQ(kx::Quads, 6);
}

TEST(Rect, EqualityComparesAllFourMembers)
{
    const kx::IntRect rect(10, 20, -64, 32);
    EXPECT_TRUE(rect == kx::IntRect(10, 20, -64, 32));
    EXPECT_TRUE(kx::IntRect() == kx::IntRect(0, 0, 0, 0));
    const kx::IntRect changed[] = {
        {11, 20, -64, 32}, {10, 21, -64, 32}, {10, 20, 64, 32}, {10, 20, -64, 31}};
    for (const kx::IntRect& other : changed)
        EXPECT_TRUE(rect != other);
    EXPECT_EQ(kx::FloatRect().width, 0.f);
}

TEST(Vector2, ComponentsAndConversions)
{
    const kx::Vector2i negative(-3, 7);
    EXPECT_EQ(kx::Vector2f(negative), kx::Vector2f(-3.f, 7.f));
    EXPECT_EQ(kx::Vector2u(kx::Vector2f(300.9f, 400.f)), kx::Vector2u(300, 400));
    EXPECT_EQ(kx::Vector2u().x, 0u);
    EXPECT_TRUE(kx::Vector2i(1, 2) != kx::Vector2i(2, 1));
}

TEST(RenderStates, EachOneMemberConstructorSetsItsMemberAlone)
{
    const kx::Texture* texture = reinterpret_cast<const kx::Texture*>(&statesBeforeMain);
    const kx::Shader* shader = reinterpret_cast<const kx::Shader*>(&texture);
    const kx::Transform moved(1.f, 0.f, 5.f, 0.f, 1.f, 7.f, 0.f, 0.f, 1.f);
    const kx::RenderStates fromTransform(moved);
    const kx::RenderStates fromTexture(texture);
    const kx::RenderStates fromShader(shader);
    const kx::RenderStates fromAll(kx::BlendMode::additiveBlend, moved, texture, shader);

    struct Case
    {
        const char* made;
        const kx::RenderStates& states;
        bool additive;
        const kx::Transform& transform;
        const kx::Texture* texture;
        const kx::Shader* shader;
    };
    const kx::Transform identity;
    const Case cases[] = {
        {"transform", fromTransform, false, moved, nullptr, nullptr},
        {"texture", fromTexture, false, identity, texture, nullptr},
        {"shader", fromShader, false, identity, nullptr, shader},
        {"all four", fromAll, true, moved, texture, shader},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.made);
        if (c.additive)
            EXPECT_TRUE(c.states.blendMode == kx::BlendMode::additiveBlend);
        else
            expectAlphaBlend(c.states.blendMode);
        EXPECT_EQ(std::memcmp(c.states.transform.getMatrix(), c.transform.getMatrix(),
                              sizeof(float) * 16),
                  0);
        EXPECT_EQ(c.states.texture, c.texture);
        EXPECT_EQ(c.states.shader, c.shader);
    }
}
