// Sprite geometry: the four vertices for a texture rectangle, mirrored
// rectangles, keeping or resetting the rectangle with a new texture, the
// colour and the bounds.
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<kx::Vector2f> positions(const kx::Sprite& sprite)
{
    const kx::Vertex* v = sprite.getVertices();
    return {v[0].position, v[1].position, v[2].position, v[3].position};
}

std::vector<kx::Vector2f> texCoords(const kx::Sprite& sprite)
{
    const kx::Vertex* v = sprite.getVertices();
    return {v[0].texCoords, v[1].texCoords, v[2].texCoords, v[3].texCoords};
}

class SpriteGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wide.create(256, 128));
        ASSERT_TRUE(small.create(20, 10));
    }
    kx::Texture wide;
    kx::Texture small;
};

TEST_F(SpriteGeometry, ShowsTheWholeTexture)
{
    const kx::Sprite sprite(wide);
    EXPECT_EQ(sprite.getTextureRect(), kx::IntRect(0, 0, 256, 128));
    const std::vector<kx::Vector2f> corners = {{0, 0}, {0, 128}, {256, 0}, {256, 128}};
    EXPECT_EQ(positions(sprite), corners);
    EXPECT_EQ(texCoords(sprite), corners);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sprite.getVertices()[i].color, kx::Color(255, 255, 255, 255));
    EXPECT_EQ(sprite.getTexture(), &wide);
}

TEST_F(SpriteGeometry, ADefaultSpriteShowsTheWholeOfItsFirstTexture)
{
    kx::Sprite sprite;
    EXPECT_EQ(sprite.getTexture(), nullptr);
    EXPECT_EQ(sprite.getTextureRect(), kx::IntRect());
    EXPECT_EQ(sprite.getLocalBounds(), kx::FloatRect());
    sprite.setTexture(small);
    EXPECT_EQ(sprite.getTexture(), &small);
    EXPECT_EQ(sprite.getTextureRect(), kx::IntRect(0, 0, 20, 10));
    EXPECT_EQ(positions(sprite), positions(kx::Sprite(small)));
    EXPECT_EQ(texCoords(sprite), texCoords(kx::Sprite(small)));
    EXPECT_EQ(sprite.getVertices()[0].color, kx::Color(255, 255, 255)) << "white";
}

TEST_F(SpriteGeometry, NegativeWidthMirrorsInPlace)
{
    kx::Sprite sprite(wide);
    sprite.setTextureRect(kx::IntRect(10, 20, -64, 32));
    EXPECT_EQ(positions(sprite), (std::vector<kx::Vector2f>{{0, 0}, {0, 32}, {64, 0}, {64, 32}}));
    EXPECT_EQ(texCoords(sprite),
              (std::vector<kx::Vector2f>{{10, 20}, {10, 52}, {-54, 20}, {-54, 52}}));
}

TEST_F(SpriteGeometry, MostNegativeSizeStaysPositive)
{
    kx::Sprite sprite(wide);
    sprite.setTextureRect(kx::IntRect(0, 0, INT32_MIN, 1));
    EXPECT_EQ(positions(sprite)[2], kx::Vector2f(2147483648.f, 0));
}

TEST_F(SpriteGeometry, NewTextureKeepsOrResetsTheRectangle)
{
    kx::Sprite sprite(wide);
    sprite.setTextureRect(kx::IntRect(1, 2, 30, 40));
    sprite.setTexture(small);
    EXPECT_EQ(sprite.getTextureRect(), kx::IntRect(1, 2, 30, 40));
    EXPECT_EQ(sprite.getTexture(), &small);
    sprite.setTexture(small, true);
    EXPECT_EQ(sprite.getTextureRect(), kx::IntRect(0, 0, 20, 10));
    EXPECT_EQ(positions(sprite)[3], kx::Vector2f(20, 10));

    // Only a sprite without a texture takes the whole of the first one it
    // gets: an empty rectangle chosen on purpose stays.
    sprite.setTextureRect(kx::IntRect());
    sprite.setTexture(wide);
    EXPECT_EQ(sprite.getTextureRect(), kx::IntRect());
    EXPECT_EQ(positions(sprite)[3], kx::Vector2f(0, 0));
}

TEST_F(SpriteGeometry, ColourGoesToEveryVertexAndOutlivesNewRectangles)
{
    kx::Sprite sprite(wide);
    sprite.setColor(kx::Color(10, 20, 30, 40));
    sprite.setTextureRect(kx::IntRect(0, 0, 8, 8));
    sprite.setTexture(small, true);
    EXPECT_EQ(sprite.getColor(), kx::Color(10, 20, 30, 40));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sprite.getVertices()[i].color, kx::Color(10, 20, 30, 40)) << i;
}

TEST_F(SpriteGeometry, BoundsInLocalAndPlacedCoordinates)
{
    kx::Sprite sprite(wide);
    sprite.setTextureRect(kx::IntRect(10, 20, -64, 32)); // mirrored: still 64 by 32
    EXPECT_EQ(sprite.getLocalBounds(), kx::FloatRect(0, 0, 64, 32));
    EXPECT_EQ(sprite.getGlobalBounds(), kx::FloatRect(0, 0, 64, 32));

    // Origin at the centre, a quarter turn, doubled width, then moved.
    sprite.setOrigin(32, 16);
    sprite.setScale(2, 1);
    sprite.setRotation(90);
    sprite.setPosition(100, 50);
    const kx::FloatRect bounds = sprite.getGlobalBounds();
    EXPECT_NEAR(bounds.left, 100 - 16, 1e-3);
    EXPECT_NEAR(bounds.top, 50 - 64, 1e-3);
    EXPECT_NEAR(bounds.width, 32, 1e-3);
    EXPECT_NEAR(bounds.height, 128, 1e-3);
    EXPECT_EQ(sprite.getLocalBounds(), kx::FloatRect(0, 0, 64, 32));
}

} // namespace
