// Views: a camera that follows a player over a world larger than the window,
// a minimap showing the whole world in a corner of the window, and the
// Resized event handled so that a larger window shows more of the world
// instead of stretching it. The player walks to a spot (the arrow keys move
// it on); closing the window or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <cmath>

namespace
{
const kx::Vector2f worldSize(2000.f, 2000.f);

// The world: a square every 100 units on a floor of the clear colour.
void drawWorld(kx::RenderTarget& target)
{
    kx::RectangleShape tile(kx::Vector2f(40.f, 40.f));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
        {
            tile.setPosition(100.f * static_cast<float>(column) + 30.f,
                             100.f * static_cast<float>(row) + 30.f);
            tile.setFillColor(kx::Color(static_cast<std::uint8_t>(60 + 9 * column),
                                        static_cast<std::uint8_t>(80 + 8 * row), 140));
            target.draw(tile);
        }
}

// Moves `from` towards `to` by at most `distance`.
kx::Vector2f approach(kx::Vector2f from, kx::Vector2f to, float distance)
{
    const kx::Vector2f offset = to - from;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length <= distance)
        return to;
    return from + offset * (distance / length);
}
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 320), "KELMO views");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    // The camera shows 480 × 320 world units: one unit per pixel.
    kx::View camera;
    camera.reset(kx::FloatRect(0.f, 0.f, 480.f, 320.f));
    // The minimap shows the whole world in a square a quarter of the window wide.
    kx::View minimap;
    minimap.reset(kx::FloatRect(0.f, 0.f, worldSize.x, worldSize.y));
    minimap.setViewport(kx::FloatRect(0.7f, 0.05f, 0.25f, 0.25f * 480.f / 320.f));

    kx::CircleShape player(14.f);
    player.setOrigin(14.f, 14.f);
    player.setFillColor(kx::Color(250, 90, 60));
    kx::Vector2f position(1160.f, 1100.f);
    kx::Vector2f target(1240.f, 1160.f);

    const float speed = 800.f; // world units per second
    kx::Clock clock;
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (event.type == kx::EventType::Closed ||
                (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Escape))
                window.close();
            else if (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Right)
                target += kx::Vector2f(100.f, 0.f);
            else if (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Left)
                target -= kx::Vector2f(100.f, 0.f);
            else if (event.type == kx::EventType::Resized)
            {
                // One unit per pixel still: a larger window sees more world.
                camera.setSize(static_cast<float>(event.size.width),
                               static_cast<float>(event.size.height));
                minimap.setViewport(kx::FloatRect(0.7f, 0.05f, 0.25f,
                                                  0.25f * static_cast<float>(event.size.width) /
                                                      static_cast<float>(event.size.height)));
            }
        }
        if (!window.isOpen())
            break;

        position = approach(position, target, speed * clock.restart().toSeconds());
        player.setPosition(position);
        camera.setCenter(position);

        window.clear(kx::Color(60, 60, 70));
        window.setView(camera);
        drawWorld(window);
        window.draw(player);

        window.setView(minimap);
        kx::RectangleShape map(worldSize);
        map.setFillColor(kx::Color(20, 20, 30, 200));
        map.setOutlineThickness(-20.f);
        map.setOutlineColor(kx::Color::White);
        window.draw(map);
        drawWorld(window);
        kx::CircleShape dot(60.f);
        dot.setOrigin(60.f, 60.f);
        dot.setPosition(position);
        dot.setFillColor(player.getFillColor());
        window.draw(dot);

        // Back to the default view: window pixels, for anything drawn on top.
        window.setView(window.getDefaultView());
        window.display();
    }
    return 0;
}
