// Images: one made in code and edited pixel by pixel, saved to a PNG file,
// loaded back from it and edited again; both are shown through textures.
// Closing the window or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <cstdint>

namespace
{
// A 128 × 128 picture: a colour ramp with a white diagonal.
kx::Image makePicture()
{
    kx::Image image;
    image.create(128, 128, kx::Color::Black);
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 128; ++x)
            image.setPixel(
                x, y,
                kx::Color(static_cast<std::uint8_t>(2 * x), static_cast<std::uint8_t>(2 * y), 160));
    for (std::uint32_t i = 0; i < 128; ++i)
        image.setPixel(i, i, kx::Color::White);
    return image;
}
} // namespace

int main()
{
    const kx::Image picture = makePicture();
    // To the working directory, as a BMP file: the extension chooses the format
    // (png, jpg, bmp or tga).
    if (!picture.saveToFile("kelmo-example-image.bmp"))
        return 1;

    kx::Image loaded;
    if (!loaded.loadFromFile("kelmo-example-image.bmp"))
        return 1;
    // Edit the copy read back: a black frame and a red square in its middle.
    const kx::Vector2u size = loaded.getSize();
    for (std::uint32_t i = 0; i < size.x; ++i)
    {
        loaded.setPixel(i, 0, kx::Color::Black);
        loaded.setPixel(i, size.y - 1, kx::Color::Black);
        loaded.setPixel(0, i, kx::Color::Black);
        loaded.setPixel(size.x - 1, i, kx::Color::Black);
    }
    for (std::uint32_t y = 48; y < 80; ++y)
        for (std::uint32_t x = 48; x < 80; ++x)
            loaded.setPixel(x, y, kx::Color(220, 40, 40));

    kx::RenderWindow window(kx::VideoMode(400, 220), "KELMO image");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    kx::Texture made, edited;
    if (!made.loadFromImage(picture) || !edited.loadFromImage(loaded))
        return 1;
    kx::Sprite left(made);
    left.setPosition(46.f, 46.f);
    kx::Sprite right(edited);
    right.setPosition(226.f, 46.f);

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

        window.clear(kx::Color(70, 50, 40));
        window.draw(left);
        window.draw(right);
        window.display();
    }
    return 0;
}
