// Time: spans made from seconds, milliseconds and microseconds drawn as bars
// 200 pixels per second long, with their sum under them; a disc that fades
// in over the first 0.15 seconds, measured with a clock; and the frame rate
// kept by sleeping for what is left of each frame. Closing the window or
// pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/System.hpp>
#include <kelmo/Window.hpp>

#include <algorithm>

namespace
{
kx::RectangleShape bar(kx::Time length, float y, kx::Color colour)
{
    kx::RectangleShape shape(kx::Vector2f(200.f * length.toSeconds(), 20.f));
    shape.setPosition(40.f, y);
    shape.setFillColor(colour);
    return shape;
}
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 240), "KELMO time");
    if (!window.isOpen())
        return 1;

    const kx::Time quarter = kx::Time::fromSeconds(0.25f);
    const kx::Time half = kx::Time::fromMilliseconds(500);
    const kx::Time threeQuarters = kx::Time::fromMicroseconds(750000);
    const kx::RectangleShape bars[] = {
        bar(quarter, 30.f, kx::Color(240, 120, 80)),
        bar(half, 60.f, kx::Color(240, 200, 80)),
        bar(threeQuarters, 90.f, kx::Color(120, 220, 120)),
        bar(quarter + half + threeQuarters, 130.f, kx::Color(90, 170, 250)),
    };

    const kx::Time fadeIn = kx::Time::fromSeconds(0.15f);
    kx::CircleShape disc(30.f);
    disc.setPosition(360.f, 150.f);

    const kx::Time frameTime = kx::Time::fromSeconds(1.f / 60.f);
    const kx::Clock sinceStart;
    kx::Clock frameClock;
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (event.type == kx::EventType::Closed ||
                (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Escape))
                window.close();
        }
        if (!window.isOpen())
            break;

        // How far the fade has come: 0 at the start, 1 from fadeIn on.
        const float progress = std::min(sinceStart.elapsed() / fadeIn, 1.f);
        disc.setFillColor(kx::Color(250, 250, 250, static_cast<std::uint8_t>(255.f * progress)));

        window.clear(kx::Color(45, 35, 25));
        for (const kx::RectangleShape& shape : bars)
            window.draw(shape);
        window.draw(disc);
        window.display();

        // What is left of the frame; sleeping for a negative span returns at once.
        kx::sleep(frameTime - frameClock.restart());
        frameClock.restart();
    }
    return 0;
}
