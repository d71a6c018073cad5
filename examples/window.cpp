// A window of its own and the loop every program runs: take the events, draw
// the frame, show it. Closing the window or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 320), "KELMO window");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    kx::RectangleShape panel(kx::Vector2f(280.f, 160.f));
    panel.setOrigin(140.f, 80.f);
    panel.setPosition(240.f, 160.f);
    panel.setFillColor(kx::Color(240, 200, 80));
    panel.setOutlineThickness(6.f);
    panel.setOutlineColor(kx::Color(200, 70, 40));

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

        window.clear(kx::Color(30, 60, 110));
        window.draw(panel);
        window.display();
    }
    return 0;
}
