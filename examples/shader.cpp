// A fragment shader drawing into a render texture, whose texture is then drawn
// into the window twice by sprites: once as it is and once turned and scaled.
// The render texture is drawn once, before the loop; the window every frame.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <iostream>

namespace
{
// Rings around a centre given in the render texture's pixels, over the colour
// of the shape being drawn; gl_FragCoord counts from the bottom-left corner.
const char* const ringsSource = R"(
uniform vec2 centre;
uniform float spacing;
void main()
{
    float d = distance(gl_FragCoord.xy, centre);
    float ring = step(0.5, fract(d / spacing));
    gl_FragColor = mix(gl_Color, vec4(1.0, 1.0, 1.0, 1.0), ring);
}
)";
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 300), "KELMO shader");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);
    if (!kx::Shader::isAvailable())
    {
        std::cerr << "this driver has no shaders\n";
        return 1;
    }

    kx::Shader rings;
    if (!rings.loadFromMemory(ringsSource, kx::Shader::Fragment))
        return 1;
    rings.setUniform("centre", kx::Glsl::Vec2(64.f, 64.f));
    rings.setUniform("spacing", 16.f);

    kx::RenderTexture canvas;
    if (!canvas.create(128, 128))
        return 1;
    kx::CircleShape disc(60.f, 60);
    disc.setPosition(4.f, 4.f);
    disc.setFillColor(kx::Color(200, 40, 90));
    canvas.clear(kx::Color(20, 20, 20));
    kx::RenderStates states;
    states.shader = &rings;
    canvas.draw(disc, states);
    canvas.display();

    kx::Sprite plain(canvas.getTexture());
    plain.setPosition(40.f, 86.f);
    kx::Sprite turned(canvas.getTexture());
    turned.setOrigin(64.f, 64.f);
    turned.setPosition(330.f, 150.f);
    turned.setRotation(30.f);
    turned.setScale(1.5f, 1.5f);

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

        window.clear(kx::Color(230, 230, 210));
        window.draw(plain);
        window.draw(turned);
        window.display();
    }
    return 0;
}
