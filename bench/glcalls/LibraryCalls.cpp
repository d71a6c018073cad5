// The GL-call table's library side on the X11 backend: the frames the
// stand-in's table counts (`kelmo_bench gl-calls`), three of each in one
// 300 x 400 window; count.sh counts the calls of the second frame, as for
// SDL2's renderer (Sdl2Calls.cpp).
//
//   kelmo_gl_calls sprites|batch|circles|text FONT
#include <kelmo/Graphics.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Where item i of n goes, as in the benchmark's sprite rows at time 0.
kx::Vector2f place(long i, long n)
{
    const float phase = static_cast<float>(i) / static_cast<float>(n) * 6.2831853f;
    return kx::Vector2f(142 + 120 * std::cos(phase), 192 + 180 * std::sin(phase * 3));
}

void fillPicture(kx::Texture& texture)
{
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
    {
        rgba[i] = static_cast<std::uint8_t>((i / 4) % 256);
        rgba[i + 1] = static_cast<std::uint8_t>((i / 4) / 256);
        rgba[i + 3] = 255;
    }
    if (texture.create(256, 256))
        texture.update(rgba.data(), 256, 256, 0, 0);
}

std::string manyGlyphs()
{
    std::string line(50, ' ');
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 26);
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += line + "\n";
    return many;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string work = argc > 1 ? argv[1] : "sprites";
    kx::RenderWindow window(kx::VideoMode(300, 400, 32), "gl calls", kx::Style::Titlebar);
    kx::Texture texture;
    fillPicture(texture);
    std::vector<kx::Sprite> sprites;
    for (long i = 0; i < 10000; ++i)
    {
        kx::Sprite sprite(texture);
        sprite.setTextureRect(kx::IntRect(0, 0, 16, 16));
        sprite.setPosition(place(i, 10000));
        sprites.push_back(sprite);
    }
    std::vector<kx::CircleShape> circles;
    for (long i = 0; i < 1000; ++i)
    {
        kx::CircleShape circle(4.f);
        circle.setPosition(place(i, 1000));
        circle.setFillColor(kx::Color(200, 120, 40, 255));
        circles.push_back(circle);
    }
    kx::Font font;
    if (work == "text" && !font.loadFromFile(argc > 2 ? argv[2] : ""))
        return 1;
    const kx::Text text(kx::String(manyGlyphs()), font, 16);
    kx::SpriteBatch batch;
    for (int frame = 0; frame < 3; ++frame)
    {
        window.clear(kx::Color(0, 0, 0, 255));
        if (work == "sprites")
            for (const kx::Sprite& sprite : sprites)
                window.draw(sprite);
        else if (work == "batch")
        {
            batch.clear();
            for (const kx::Sprite& sprite : sprites)
                batch.add(sprite);
            window.draw(batch);
        }
        else if (work == "circles")
            for (const kx::CircleShape& circle : circles)
                window.draw(circle);
        else if (work == "text")
            window.draw(text);
        window.display();
    }
    return 0;
}
