// A sprite moved by the arrow keys, read in real time, and placed where the
// left mouse button is pressed, taken from the events. Its texture is made in
// code. A row of small balls turns along the bottom, drawn through a batch
// in one draw call. Closing the window or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <vector>

namespace
{
// A 64 × 64 picture: an orange ball with a white rim, transparent around it.
kx::Image makeBall()
{
    kx::Image image;
    image.create(64, 64, kx::Color::Transparent);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
        {
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const float distance2 = dx * dx + dy * dy;
            if (distance2 < 30.f * 30.f)
                image.setPixel(
                    x, y, distance2 > 20.f * 20.f ? kx::Color::White : kx::Color(250, 130, 30));
        }
    return image;
}
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(400, 300), "KELMO sprite");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    kx::Texture texture;
    if (!texture.loadFromImage(makeBall()))
        return 1;
    kx::Sprite ball(texture);
    ball.setOrigin(32.f, 32.f);
    ball.setPosition(200.f, 150.f);

    std::vector<kx::Sprite> marbles(8, ball);
    for (std::size_t i = 0; i < marbles.size(); ++i)
    {
        marbles[i].setScale(0.3f, 0.3f);
        marbles[i].setPosition(42.f + 45.f * static_cast<float>(i), 272.f);
    }
    kx::SpriteBatch batch;
    batch.reserve(marbles.size());

    const float speed = 200.f; // pixels per second
    kx::Clock clock;
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (event.type == kx::EventType::Closed ||
                (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Escape))
                window.close();
            else if (event.type == kx::EventType::MouseButtonPressed &&
                     event.mouseButton.button == kx::MouseButton::Left)
                ball.setPosition(window.mapPixelToCoords(
                    kx::Vector2i(event.mouseButton.x, event.mouseButton.y)));
        }
        if (!window.isOpen())
            break;

        const float step = speed * clock.restart().toSeconds();
        if (kx::Keyboard::isKeyPressed(kx::Key::Left))
            ball.move(-step, 0.f);
        if (kx::Keyboard::isKeyPressed(kx::Key::Right))
            ball.move(step, 0.f);
        if (kx::Keyboard::isKeyPressed(kx::Key::Up))
            ball.move(0.f, -step);
        if (kx::Keyboard::isKeyPressed(kx::Key::Down))
            ball.move(0.f, step);
        for (kx::Sprite& marble : marbles)
            marble.rotate(step / 2.f);

        // Each frame:
        batch.clear();
        for (const kx::Sprite& marble : marbles)
            batch.add(marble);

        window.clear(kx::Color(40, 110, 60));
        window.draw(batch);
        window.draw(ball);
        window.display();
    }
    return 0;
}
