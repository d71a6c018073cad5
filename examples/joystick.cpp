// A joystick monitor: one row per joystick slot, with a lamp that is green
// when a joystick is connected, a bar per axis (its position from -100 to 100
// from the bar's middle) and a dot per button, lit while held down. The
// window's joystick events are written to standard output: the joysticks
// that come and go, their buttons, and axis moves of more than 5.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <iostream>

namespace
{
void printJoystickEvent(const kx::Event& event)
{
    switch (event.type)
    {
    case kx::EventType::JoystickConnected:
        std::cout
            << "joystick " << event.joystickConnect.joystickId << " connected: "
            << kx::Joystick::getIdentification(event.joystickConnect.joystickId).name.toNarrow()
            << std::endl;
        break;
    case kx::EventType::JoystickDisconnected:
        std::cout << "joystick " << event.joystickConnect.joystickId << " gone" << std::endl;
        break;
    case kx::EventType::JoystickButtonPressed:
    case kx::EventType::JoystickButtonReleased:
        std::cout << "joystick " << event.joystickButton.joystickId << " button "
                  << event.joystickButton.button
                  << (event.type == kx::EventType::JoystickButtonPressed ? " down" : " up")
                  << std::endl;
        break;
    case kx::EventType::JoystickMoved:
        std::cout << "joystick " << event.joystickMove.joystickId << " axis "
                  << static_cast<unsigned int>(event.joystickMove.axis) << " at "
                  << event.joystickMove.position << std::endl;
        break;
    default:
        break;
    }
}
} // namespace

int main()
{
    const float rowHeight = 40.f;
    kx::RenderWindow window(kx::VideoMode(560, 8 * 40 + 10, 32), "KELMO joysticks");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(30);
    window.setJoystickThreshold(5.f);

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
            printJoystickEvent(event);
        }
        if (!window.isOpen())
            break;

        kx::Joystick::update();
        window.clear(kx::Color(24, 24, 32));
        for (unsigned int j = 0; j < kx::Joystick::Count; ++j)
        {
            const bool connected = kx::Joystick::isConnected(j);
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
