// The first program a user writes: a window cleared every frame until its
// close box is clicked, with no Win32 call of its own.
#include <kelmo/Graphics.hpp>

int main()
{
    kx::RenderWindow window(kx::VideoMode(640, 480, 32), "Hello");
    window.setFramerateLimit(60);
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
            if (event.type == kx::EventType::Closed)
                window.close();
        window.clear(kx::Color(0, 0, 64, 255));
        window.display();
    }
    return 0;
}
