// Events and real-time input side by side: a ring follows the mouse (mouse
// moved events) and changes colour with each click (button events), a
// paddle slides while the left or right arrow, or the key at A's or D's
// place, is held down (the keyboard's state, read every frame), and a row of
// lamps counts the keys pressed (key events; Ctrl+C and Ctrl+V copy and paste
// through the clipboard), the title naming the last one, with a crosshair
// cursor over the window. Closing the window or pressing Escape ends the
// program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <string>

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 320), "KELMO input");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);
    // A crosshair over the window for aiming the ring; the window shows the
    // arrow again if the cursor goes first.
    kx::Cursor crosshair;
    if (crosshair.loadFromSystem(kx::Cursor::Type::Crosshair))
        window.setMouseCursor(crosshair);

    kx::CircleShape ring(18.f);
    ring.setOrigin(18.f, 18.f);
    ring.setPosition(240.f, 140.f);
    ring.setFillColor(kx::Color::Transparent);
    // Thicker on a display that scales things up (1.5 at 150 %).
    ring.setOutlineThickness(4.f * window.getContentScale());
    const kx::Color ringColours[] = {kx::Color(250, 200, 60), kx::Color(90, 220, 250)};
    int ringColour = 0;
    ring.setOutlineColor(ringColours[ringColour]);

    kx::RectangleShape paddle(kx::Vector2f(100.f, 14.f));
    paddle.setOrigin(50.f, 7.f);
    paddle.setPosition(240.f, 280.f);
    paddle.setFillColor(kx::Color(230, 230, 240));

    kx::RectangleShape lamp(kx::Vector2f(24.f, 24.f));
    int keysPressed = 0;

    const float paddleSpeed = 300.f; // pixels per second
    kx::Clock clock;
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            switch (event.type)
            {
            case kx::EventType::Closed:
                window.close();
                break;
            case kx::EventType::KeyPressed:
                if (event.key.code == kx::Key::Escape)
                    window.close();
                // Ctrl+C copies the count for another program; Ctrl+V lights
                // a lamp for each character of the text on the clipboard.
                if (event.key.control && event.key.code == kx::Key::C)
                    kx::Clipboard::setString(kx::String::fromUtf8(
                        "KELMO input: " + std::to_string(keysPressed) + " keys pressed"));
                if (event.key.control && event.key.code == kx::Key::V)
                    keysPressed += static_cast<int>(kx::Clipboard::getString().size());
                ++keysPressed;
                // The physical key's name in the user's layout ("Q", or "A"
                // on a French keyboard, "Enter", ...).
                window.setTitle("KELMO input: " + kx::Keyboard::getDescription(event.key.scancode));
                break;
            case kx::EventType::MouseMoved:
                ring.setPosition(
                    window.mapPixelToCoords(kx::Vector2i(event.mouseMove.x, event.mouseMove.y)));
                break;
            case kx::EventType::MouseButtonPressed:
                ringColour = 1 - ringColour;
                ring.setOutlineColor(ringColours[ringColour]);
                break;
            case kx::EventType::ContentScaleChanged:
                ring.setOutlineThickness(4.f * event.contentScale.scale);
                break;
            default:
                break;
            }
        }
        if (!window.isOpen())
            break;

        // Real-time state: how the keys are now, whatever events said.
        const float step = paddleSpeed * clock.restart().toSeconds();
        if (kx::Keyboard::isKeyPressed(kx::Key::Left))
            paddle.move(-step, 0.f);
        if (kx::Keyboard::isKeyPressed(kx::Key::Right))
            paddle.move(step, 0.f);
        // The keys where A and D are on a US keyboard, whatever the layout
        // prints on them (Q and D on a French one).
        if (kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::A))
            paddle.move(-step, 0.f);
        if (kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::D))
            paddle.move(step, 0.f);

        window.clear(kx::Color(35, 35, 50));
        for (int i = 0; i < 10; ++i)
        {
            lamp.setPosition(40.f + 40.f * static_cast<float>(i), 30.f);
            lamp.setFillColor(i < keysPressed % 11 ? kx::Color(120, 230, 120)
                                                   : kx::Color(70, 70, 90));
            window.draw(lamp);
        }
        window.draw(ring);
        window.draw(paddle);
        window.display();
    }
    return 0;
}
