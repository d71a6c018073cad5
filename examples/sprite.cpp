// A sprite moved by the arrow keys, read in real time, and placed where the
// left mouse button is pressed, taken from the events. Its texture is made in
// code. Closing the window or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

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

        window.clear(kx::Color(40, 110, 60));
        window.draw(ball);
        window.display();
    }
    return 0;
}
