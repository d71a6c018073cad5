// A joystick monitor: one row per joystick slot, with a lamp that is green
// when a joystick is connected, a bar per axis (its position from -100 to 100
// from the bar's middle) and a dot per button, lit while held down. The names
// of joysticks that come and go are written to standard output.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <iostream>

int main()
{
    const float rowHeight = 40.f;
    kx::RenderWindow window(kx::VideoMode(560, 8 * 40 + 10, 32), "KELMO joysticks");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(30);

    bool wasConnected[kx::Joystick::Count] = {};
    kx::RectangleShape lamp(kx::Vector2f(20.f, 20.f));
    kx::RectangleShape bar;
    kx::CircleShape dot(4.f, 12);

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

        kx::Joystick::update();
        window.clear(kx::Color(24, 24, 32));
        for (unsigned int j = 0; j < kx::Joystick::Count; ++j)
        {
            const bool connected = kx::Joystick::isConnected(j);
            if (connected != wasConnected[j])
                std::cout << "joystick " << j << (connected ? " connected: " : " gone: ")
                          << kx::Joystick::getIdentification(j).name.toNarrow() << std::endl;
            wasConnected[j] = connected;

            const float top = 10.f + rowHeight * static_cast<float>(j);
            lamp.setPosition(10.f, top + 5.f);
            lamp.setFillColor(connected ? kx::Color(60, 220, 90) : kx::Color(90, 40, 40));
            window.draw(lamp);

            for (unsigned int a = 0; a < kx::Joystick::AxisCount; ++a)
            {
                const auto axis = static_cast<kx::Joystick::Axis>(a);
                const float middle = 70.f + 32.f * static_cast<float>(a);
                bar.setSize(kx::Vector2f(2.f, 26.f));
                bar.setPosition(middle - 1.f, top + 2.f);
                bar.setFillColor(kx::Color(70, 70, 90));
                window.draw(bar);
                if (!kx::Joystick::hasAxis(j, axis))
                    continue;
                const float position = kx::Joystick::getAxisPosition(j, axis) * 0.14f;
                bar.setSize(kx::Vector2f(position, 10.f));
                bar.setPosition(middle, top + 10.f);
                bar.setFillColor(kx::Color(120, 170, 250));
                window.draw(bar);
            }

            for (unsigned int b = 0; b < kx::Joystick::ButtonCount; ++b)
            {
                dot.setPosition(330.f + 14.f * static_cast<float>(b % 16),
                                top + 4.f + 14.f * static_cast<float>(b / 16));
                const bool exists = b < kx::Joystick::getButtonCount(j);
                const bool held = kx::Joystick::isButtonPressed(j, b);
                dot.setFillColor(held     ? kx::Color(250, 210, 60)
                                 : exists ? kx::Color(110, 110, 130)
                                          : kx::Color(45, 45, 55));
                window.draw(dot);
            }
        }
        window.display();
    }
    return 0;
}
