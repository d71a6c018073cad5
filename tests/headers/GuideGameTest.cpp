// A game of about two hundred lines written from the guide alone, the way
// programs of comparable libraries are written: the player moved by keys
// (by their place too), the mouse and a joystick; pickups as sprites and
// enemies as shapes; a score from std::string in a HUD of its own view; a
// blip made from samples; pause on focus loss; a cursor, the clipboard,
// fullscreen from the mode list and the display's scale; a minimap in a
// render texture drawn through a shader. That it compiles is most of the
// test; one step of its logic is then checked, with no window.
#include <kelmo/Audio.hpp>
#include <kelmo/Graphics.hpp>
#include <kelmo/System.hpp>
#include <kelmo/Window.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const kx::Vector2f worldSize(1600.f, 1200.f);
const float playerSpeed = 260.f;
const kx::Time enemiesWait = kx::Time::fromSeconds(1.5f); // before they start to chase

const char* const glowSource = R"(
uniform sampler2D texture;
uniform float time;
void main()
{
    vec4 pixel = texture2D(texture, gl_TexCoord[0].xy);
    gl_FragColor = pixel * (0.8 + 0.2 * sin(time * 4.0));
}
)";

struct World
{
    kx::Vector2f player{800.f, 600.f};
    std::vector<kx::Vector2f> coins;
    std::vector<kx::Vector2f> enemies;
    int score = 0;
    int lives = 3;
    kx::Time played;
};

float length(kx::Vector2f v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Moves the player, collects the coins it touches and loses a life to each
// enemy it meets (the enemy is sent back to a corner); the enemies chase the
// player once the game has run for a while.
void step(World& world, kx::Vector2f direction, kx::Time elapsed)
{
    const float len = length(direction);
    if (len > 1.f)
        direction /= len;
    world.player += direction * playerSpeed * elapsed.toSeconds();
    world.player.x = std::fmin(std::fmax(world.player.x, 0.f), worldSize.x);
    world.player.y = std::fmin(std::fmax(world.player.y, 0.f), worldSize.y);
    for (auto& coin : world.coins)
        if (length(coin - world.player) < 24.f)
        {
            ++world.score;
            coin = kx::Vector2f(std::rand() % 1600, std::rand() % 1200);
        }
    for (auto& enemy : world.enemies)
    {
        const kx::Vector2f towards = world.player - enemy;
        if (length(towards) < 28.f)
        {
            --world.lives;
            enemy = kx::Vector2f();
        }
        else if (world.played >= enemiesWait)
            enemy += towards / length(towards) * 90.f * elapsed.toSeconds();
    }
    world.played += elapsed;
}

// A texture cannot be copied or returned: it is filled where it lives.
bool makeCoinTexture(kx::Texture& texture)
{
    kx::Image image;
    image.create(16, 16, kx::Color(0, 0, 0, 0));
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            if ((x - 7.5f) * (x - 7.5f) + (y - 7.5f) * (y - 7.5f) < 56.f)
                image.setPixel(x, y, kx::Color(250, 210, 60));
    return texture.loadFromImage(image);
}

std::vector<std::int16_t> makeBlip()
{
    std::vector<std::int16_t> samples(44100 / 10);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159 * 880 * i / 44100.0) *
                                               (1.0 - double(i) / samples.size()));
    return samples;
}

void openWindow(kx::RenderWindow& window, bool fullscreen)
{
    const std::vector<kx::VideoMode> modes = kx::VideoMode::getFullscreenModes();
    if (fullscreen && !modes.empty())
        window.create(modes.front(), "Coins", kx::Style::Fullscreen);
    else
        window.create(kx::VideoMode(800, 600), "Coins");
    window.setFramerateLimit(60);
    window.setKeyRepeatEnabled(false);
}

[[maybe_unused]] int runGame()
{
    kx::RenderWindow window;
    bool fullscreen = false;
    openWindow(window, fullscreen);
    if (!window.isOpen())
        return 1;
    kx::Cursor hand;
    if (hand.loadFromSystem(kx::Cursor::Type::Hand))
        window.setMouseCursor(hand);

    kx::Font font;
    font.loadFromFile("DejaVuSans.ttf");
    const float scale = window.getContentScale();
    kx::Text scoreText("", font, static_cast<unsigned>(20 * scale));
    scoreText.setPosition(10.f, 10.f);
    scoreText.setFillColor(kx::Color::White);

    kx::Texture coinTexture;
    makeCoinTexture(coinTexture);
    kx::Sprite coinSprite;
    coinSprite.setTexture(coinTexture);
    coinSprite.setOrigin(8.f, 8.f);
    kx::CircleShape enemyShape(14.f);
    enemyShape.setOrigin(14.f, 14.f);
    enemyShape.setFillColor(kx::Color(220, 60, 60));
    kx::RectangleShape playerShape(kx::Vector2f(24.f, 24.f));
    playerShape.setOrigin(12.f, 12.f);
    playerShape.setFillColor(kx::Color(90, 200, 250));

    kx::VertexArray floor(kx::Quads, 4);
    floor[0] = kx::Vertex({0.f, 0.f}, kx::Color(30, 30, 60));
    floor[1] = kx::Vertex({worldSize.x, 0.f}, kx::Color(30, 60, 30));
    floor[2] = kx::Vertex(worldSize, kx::Color(60, 30, 30));
    floor[3] = kx::Vertex({0.f, worldSize.y}, kx::Color(30, 30, 30));

    kx::SoundBuffer blipBuffer;
    const std::vector<std::int16_t> samples = makeBlip();
    blipBuffer.loadFromSamples(samples.data(), samples.size(), 1, 44100);
    kx::Sound blip(blipBuffer);

    kx::RenderTexture minimap;
    minimap.create(160, 120);
    kx::Sprite minimapSprite(minimap.getTexture());
    kx::Shader glow;
    const bool useShader =
        kx::Shader::isAvailable() && glow.loadFromMemory(glowSource, kx::Shader::Fragment);

    World world;
    for (int i = 0; i < 10; ++i)
        world.coins.push_back(kx::Vector2f(std::rand() % 1600, std::rand() % 1200));
    world.enemies.assign(3, kx::Vector2f());

    kx::View camera(world.player, kx::Vector2f(window.getSize()));
    kx::View hud(kx::FloatRect(0.f, 0.f, 800.f, 600.f));
    bool paused = false;
    kx::Clock clock;
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (event.type == kx::EventType::Closed)
                window.close();
            else if (event.type == kx::EventType::FocusLost)
                paused = true;
            else if (event.type == kx::EventType::FocusGained)
                paused = false;
            else if (event.type == kx::EventType::Resized)
            {
                const kx::Vector2f size(event.size.width, event.size.height);
                camera.setSize(size);
                hud.reset(kx::FloatRect(kx::Vector2f(0.f, 0.f), size));
            }
            else if (event.type == kx::EventType::KeyPressed)
            {
                if (event.key.code == kx::Key::Escape)
                    window.close();
                else if (event.key.code == kx::Key::F11)
                {
                    fullscreen = !fullscreen;
                    // A window made again starts from the defaults and no
                    // Resized event comes: the cursor and views are set anew.
                    openWindow(window, fullscreen);
                    window.setMouseCursor(hand);
                    camera.setSize(kx::Vector2f(window.getSize()));
                    hud.reset(kx::FloatRect(kx::Vector2f(), kx::Vector2f(window.getSize())));
                }
                else if (event.key.control && event.key.code == kx::Key::C)
                    kx::Clipboard::setString("Coins: " + std::to_string(world.score));
            }
            else if (event.type == kx::EventType::JoystickButtonPressed)
                paused = !paused;
        }
        if (!window.isOpen())
            break;

        const kx::Time elapsed = clock.restart();
        kx::Vector2f direction;
        if (kx::Keyboard::isKeyPressed(kx::Key::Left) ||
            kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::A))
            direction.x -= 1.f;
        if (kx::Keyboard::isKeyPressed(kx::Key::Right) ||
            kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::D))
            direction.x += 1.f;
        if (kx::Keyboard::isKeyPressed(kx::Key::Up) ||
            kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::W))
            direction.y -= 1.f;
        if (kx::Keyboard::isKeyPressed(kx::Key::Down) ||
            kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::S))
            direction.y += 1.f;
        if (kx::Joystick::isConnected(0))
            direction += kx::Vector2f(kx::Joystick::getAxisPosition(0, kx::Joystick::Axis::X),
                                      kx::Joystick::getAxisPosition(0, kx::Joystick::Axis::Y)) /
                         100.f;
        if (kx::Mouse::isButtonPressed(kx::MouseButton::Left))
            direction +=
                window.mapPixelToCoords(kx::Mouse::getPosition(window), camera) - world.player;
        const int scoreBefore = world.score;
        if (!paused && world.lives > 0)
            step(world, direction, elapsed);
        if (world.score != scoreBefore)
            blip.play();
        camera.setCenter(world.player);

        minimap.clear(kx::Color(0, 0, 0, 160));
        minimap.setView(kx::View(kx::FloatRect(kx::Vector2f(), worldSize)));
        playerShape.setPosition(world.player);
        playerShape.setScale(kx::Vector2f(4.f, 4.f));
        minimap.draw(playerShape);
        playerShape.setScale(kx::Vector2f(1.f, 1.f));
        minimap.display();

        window.clear(kx::Color(10, 10, 10));
        window.setView(camera);
        window.draw(floor);
        for (const kx::Vector2f& coin : world.coins)
        {
            coinSprite.setPosition(coin);
            window.draw(coinSprite);
        }
        for (const kx::Vector2f& enemy : world.enemies)
        {
            enemyShape.setPosition(enemy);
            window.draw(enemyShape);
        }
        window.draw(playerShape);

        window.setView(hud);
        scoreText.setString("Score: " + std::to_string(world.score) + "   Lives: " +
                            std::to_string(world.lives) + (paused ? "   (paused)" : ""));
        window.draw(scoreText);
        minimapSprite.setPosition(hud.getSize().x - 170.f, 10.f);
        if (useShader)
        {
            glow.setUniform("texture", kx::Shader::CurrentTexture);
            glow.setUniform("time", world.played.toSeconds());
            window.draw(minimapSprite, &glow);
        }
        else
            window.draw(minimapSprite);
        window.display();
    }
    return 0;
}

} // namespace

TEST(GuideGame, ACoinTouchedScoresAndAnEnemyMetCostsALife)
{
    World world;
    world.coins = {world.player + kx::Vector2f(30.f, 0.f)};
    world.enemies = {world.player + kx::Vector2f(20.f, -10.f)};
    // A tenth of a second to the right at 260 px/s: onto the coin and the enemy.
    step(world, kx::Vector2f(1.f, 0.f), kx::Time::fromSeconds(0.1f));
    EXPECT_EQ(world.score, 1);
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(world.enemies[0], kx::Vector2f());
    EXPECT_EQ(world.played, kx::Time::fromMilliseconds(100));
    EXPECT_FLOAT_EQ(world.player.x, 826.f);

    // The enemies wait, then chase: 90 px/s towards the player.
    world.enemies = {kx::Vector2f(0.f, 600.f)};
    step(world, kx::Vector2f(), kx::Time::fromSeconds(1.4f)); // to 1.5 s
    EXPECT_EQ(world.enemies[0], kx::Vector2f(0.f, 600.f));
    step(world, kx::Vector2f(), kx::Time::fromSeconds(1.f));
    EXPECT_FLOAT_EQ(world.enemies[0].x, 90.f);
    EXPECT_FLOAT_EQ(world.enemies[0].y, 600.f);
}
