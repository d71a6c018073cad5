// The README's first program: a window with a circle in it, open until its
// close box is clicked or a key is pressed.
#include <kelmo/Graphics.hpp>

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 320, 32), "Hello, KELMO");
    kx::CircleShape ball(80.f);
    ball.setPosition(160.f, 80.f);
    ball.setFillColor(kx::Color(250, 190, 40, 255));
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
            if (event.type == kx::EventType::Closed || event.type == kx::EventType::KeyPressed)
                window.close();
        if (!window.isOpen())
            break;
        window.clear(kx::Color(25, 50, 90, 255));
        window.draw(ball);
        window.display();
    }
}
