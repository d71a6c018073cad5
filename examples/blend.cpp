// Blend modes: five panels, each a grey ramp with three overlapping
// half-transparent discs (red, green, blue) drawn over it in one blend mode:
// alpha blending (the default), additive, multiplicative, none, and a mode of
// the program's own that subtracts. Closing the window or pressing Escape ends
// the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

namespace
{
// A 100 × 180 panel whose top-left corner is `at`: dark at the top, light at
// the bottom.
kx::VertexArray ramp(kx::Vector2f at)
{
    kx::VertexArray quad(kx::TriangleStrip);
    quad.append(kx::Vertex(at, kx::Color(30, 30, 30)));
    quad.append(kx::Vertex(at + kx::Vector2f(100.f, 0.f), kx::Color(30, 30, 30)));
    quad.append(kx::Vertex(at + kx::Vector2f(0.f, 180.f), kx::Color(220, 220, 220)));
    quad.append(kx::Vertex(at + kx::Vector2f(100.f, 180.f), kx::Color(220, 220, 220)));
    return quad;
}

void drawDiscs(kx::RenderTarget& target, kx::Vector2f at, const kx::BlendMode& mode)
{
    const kx::Vector2f centres[] = {{50.f, 60.f}, {32.f, 95.f}, {68.f, 95.f}};
    const kx::Color colours[] = {kx::Color(255, 0, 0, 170), kx::Color(0, 255, 0, 170),
                                 kx::Color(0, 0, 255, 170)};
    kx::CircleShape disc(28.f);
    disc.setOrigin(28.f, 28.f);
    for (int i = 0; i < 3; ++i)
    {
        disc.setPosition(at + centres[i]);
        disc.setFillColor(colours[i]);
        target.draw(disc, kx::RenderStates(mode));
    }
}
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(580, 220), "KELMO blend");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    // The drawn colour subtracted from the target's; the target keeps its alpha.
    const kx::BlendMode subtract(kx::BlendMode::One, kx::BlendMode::One, kx::BlendMode::Subtract,
                                 kx::BlendMode::Zero, kx::BlendMode::One, kx::BlendMode::Add);
    const kx::BlendMode modes[] = {kx::BlendMode::alphaBlend, kx::BlendMode::additiveBlend,
                                   kx::BlendMode::multiplyBlend, kx::BlendMode::noBlend, subtract};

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

        window.clear(kx::Color(90, 90, 100));
        for (int i = 0; i < 5; ++i)
        {
            const kx::Vector2f at(20.f + 110.f * static_cast<float>(i), 20.f);
            window.draw(ramp(at));
            drawDiscs(window, at, modes[i]);
        }
        window.display();
    }
    return 0;
}
