// The error stream: the lines the library writes when something fails go to
// kx::err(), the process's standard error unless the program points the
// stream elsewhere. Here a failed load is caught in a string and shown in the
// window. The font is read from DejaVuSans.ttf in the working directory.
// Closing the window or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/System.hpp>
#include <kelmo/Window.hpp>

#include <sstream>

int main()
{
    kx::Font font;
    if (!font.loadFromFile("DejaVuSans.ttf"))
        return 1; // the reason is on the standard error already

    kx::RenderWindow window(kx::VideoMode(560, 200), "KELMO errors");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    // Every line the library writes while the stream points at `caught` lands
    // there; the stream is put back afterwards.
    std::ostringstream caught;
    std::streambuf* const standardError = kx::err().rdbuf(caught.rdbuf());
    kx::Texture picture;
    const bool loaded = picture.loadFromFile("no-such-picture.png");
    kx::err().rdbuf(standardError);

    kx::Text result(loaded ? "The picture loaded" : "loadFromFile returned false and wrote:", font,
                    18);
    result.setPosition(20.f, 30.f);
    kx::Text line(caught.str(), font, 14);
    line.setPosition(20.f, 80.f);
    line.setFillColor(kx::Color(250, 170, 150));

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

        window.clear(kx::Color(80, 30, 30));
        window.draw(result);
        window.draw(line);
        window.display();
    }
    return 0;
}
