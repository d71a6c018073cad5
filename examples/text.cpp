// Text in a TrueType font: a title, a line in another size and colour, and a
// frame around the title's bounds. The font is read from DejaVuSans.ttf in the
// working directory, or from the file named on the command line.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    const char* fontFile = argc > 1 ? argv[1] : "DejaVuSans.ttf";
    kx::Font font;
    if (!font.loadFromFile(fontFile))
    {
        std::cerr << "no font in " << fontFile << "\n";
        return 1;
    }

    kx::RenderWindow window(kx::VideoMode(480, 200), "KELMO text");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    kx::Text title("Hello, KELMO", font, 48);
    title.setPosition(30.f, 30.f);
    title.setFillColor(kx::Color(250, 220, 120));

    // A frame one pixel outside the title's ink, wherever the text lands.
    const kx::FloatRect bounds = title.getGlobalBounds();
    kx::RectangleShape frame(kx::Vector2f(bounds.width + 8.f, bounds.height + 8.f));
    frame.setPosition(bounds.left - 4.f, bounds.top - 4.f);
    frame.setFillColor(kx::Color::Transparent);
    frame.setOutlineThickness(2.f);
    frame.setOutlineColor(kx::Color(120, 180, 250));

    // Non-ASCII text is written in UTF-8 and decoded by fromUtf8.
    kx::Text line(kx::String::fromUtf8("Text in any size: été, über, ñ"), font, 22);
    line.setPosition(30.f, 130.f);
    line.setFillColor(kx::Color::White);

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

        window.clear(kx::Color(50, 30, 70));
        window.draw(frame);
        window.draw(title);
        window.draw(line);
        window.display();
    }
    return 0;
}
