// A game written the way ordinary C++ reads: colours without alpha, coloured
// vertices, vector arithmetic, text from std::string, times from seconds and
// a sprite given its texture later. That it compiles is most of the test;
// one frame of its logic is then checked.
#include <kelmo/Graphics.hpp>
#include <kelmo/System.hpp>
#include <kelmo/Window.hpp>

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Player
{
    kx::Sprite sprite; // the texture comes once it is loaded
    kx::Vector2f position{100.f, 100.f};
    kx::Vector2f velocity{40.f, -20.f};
    int score = 0;
};

const kx::Color background(20, 24, 40);
const kx::Time respawnDelay = kx::Time::fromSeconds(1.5f);

void step(Player& player, kx::Time elapsed)
{
    const kx::Vector2f gravity(0.f, 98.f);
    player.velocity += gravity * elapsed.toSeconds();
    player.position += player.velocity * elapsed.toSeconds();
    if (player.position.y > 300.f)
        player.velocity = -player.velocity / 2.f;
}

kx::VertexArray trail(const Player& player)
{
    kx::VertexArray line(kx::LineStrip);
    line.append(kx::Vertex(player.position, kx::Color(255, 200, 0)));
    line.append(kx::Vertex(player.position - player.velocity * 0.1f, kx::Color(255, 80, 0, 0)));
    return line;
}

kx::Text scoreLine(const Player& player, const kx::Font& font)
{
    const std::string label = "Score: " + std::to_string(player.score);
    return kx::Text(label, font, 20);
}

// The frame a game draws; compiled, and run only where a window exists.
[[maybe_unused]] void drawFrame(kx::RenderWindow& window, const Player& player,
                                const kx::Font& font, const kx::Texture& texture)
{
    Player drawn = player;
    drawn.sprite.setTexture(texture);
    drawn.sprite.setPosition(drawn.position);
    window.clear(background);
    window.draw(drawn.sprite);
    window.draw(trail(drawn));
    window.draw(scoreLine(drawn, font));
    window.display();
}

TEST(GameStyle, OneStepOfTheGameLogic)
{
    Player player;
    step(player, kx::Time::fromSeconds(0.5f));
    EXPECT_FLOAT_EQ(player.velocity.y, -20.f + 49.f);
    EXPECT_FLOAT_EQ(player.position.x, 120.f);
    EXPECT_EQ(trail(player).getVertexCount(), 2u);
    EXPECT_EQ(trail(player)[0].color, kx::Color(255, 200, 0, 255));
    EXPECT_EQ(respawnDelay, kx::Time::fromMilliseconds(1500));
    EXPECT_EQ(player.sprite.getTexture(), nullptr);
    player.score = 7;
    EXPECT_EQ(scoreLine(player, kx::Font()).getString(), kx::String("Score: 7"));
}

// A window made later (opened by create), and a view made from the
// rectangle it shows.
TEST(GameStyle, AWindowMadeLaterAndAViewOfARectangle)
{
    const kx::RenderWindow notYet;
    EXPECT_FALSE(notYet.isOpen());
    const kx::View field(kx::FloatRect(0.f, 0.f, 480.f, 320.f));
    EXPECT_EQ(field.getCenter(), kx::Vector2f(240.f, 160.f));
    EXPECT_EQ(field.getSize(), kx::Vector2f(480.f, 320.f));
}

} // namespace
