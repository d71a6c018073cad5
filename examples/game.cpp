// A small game: catch the falling stars with the paddle. The paddle follows
// the arrow keys (by their place on the keyboard, whatever the layout), a
// joystick's stick or the mouse dragging it; each star caught scores a point, each one
// missed costs a life. Space, a click or a joystick button starts it. F11 switches to the best
// fullscreen mode and back, Control+C copies the score to the clipboard, the pointer stays on the
// screen while the game runs fullscreen and the game pauses when the window loses the focus. Text
// follows the display's scale. Closing the window or pressing Escape ends the program. The font is
// read from DejaVuSans.ttf in the working directory, or from the file named on the command line.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

const kx::Vector2f fieldSize(480.f, 320.f);
const kx::Color background(16, 20, 40);
const kx::Time spawnDelay = kx::Time::fromSeconds(0.4f);
const kx::Time step = kx::Time::fromMicroseconds(16667); // one frame at 60 Hz

struct Star
{
    kx::Vector2f position;
    kx::Vector2f velocity;
};

struct Game
{
    kx::Vector2f paddle{fieldSize.x / 2.f, fieldSize.y - 44.f};
    float stick = 0.f; // the joystick's X axis, from -1 to 1
    std::vector<Star> stars;
    kx::Time untilNextStar = kx::Time::zero;
    int score = 0;
    int lives = 3;
    bool started = false; // by Space, a click or a joystick button
    bool paused = false;
};

// A star's picture, made in memory: a yellow diamond on transparent texels.
kx::Image starImage()
{
    kx::Image image;
    image.create(16, 16, kx::Color::Transparent);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            if ((x > 7 ? x - 8 : 7 - x) + (y > 7 ? y - 8 : 7 - y) < 8)
                image.setPixel(x, y, kx::Color(255, 220, 90));
    return image;
}

// A number from `low` to `high`; the generator's own numbers are the same
// with every compiler, so every run shows the same stars.
float between(std::minstd_rand& random, float low, float high)
{
    return low + (high - low) * static_cast<float>(random() % 1000) / 1000.f;
}

void spawn(Game& game, std::minstd_rand& random, float top = -16.f)
{
    const kx::Vector2f position(between(random, 16.f, fieldSize.x - 16.f), top);
    game.stars.push_back({position, kx::Vector2f(0.f, between(random, 60.f, 140.f))});
}

// A game starts with a few stars already on their way.
Game newGame(std::minstd_rand& random)
{
    Game game;
    for (float top = 20.f; top < 200.f; top += 45.f)
        spawn(game, random, top);
    return game;
}

// One fixed step of the game: the paddle, the stars, the catches.
void advance(Game& game, std::minstd_rand& random)
{
    const float seconds = step.toSeconds();
    float direction = game.stick;
    if (kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::Left))
        direction -= 1.f;
    if (kx::Keyboard::isKeyPressed(kx::Keyboard::Scancode::Right))
        direction += 1.f;
    game.paddle.x =
        std::clamp(game.paddle.x + direction * 320.f * seconds, 40.f, fieldSize.x - 40.f);

    game.untilNextStar -= step;
    if (game.untilNextStar <= kx::Time::zero)
    {
        spawn(game, random);
        game.untilNextStar += spawnDelay;
    }
    for (Star& star : game.stars)
        star.position += star.velocity * seconds;
    const auto caught = [&](const Star& star)
    {
        const kx::Vector2f offset = star.position - game.paddle;
        return offset.y > -12.f && offset.y < 8.f && offset.x > -48.f && offset.x < 48.f;
    };
    const auto missed = [](const Star& star) { return star.position.y > fieldSize.y + 16.f; };
    game.score += static_cast<int>(std::count_if(game.stars.begin(), game.stars.end(), caught));
    game.lives -= static_cast<int>(std::count_if(game.stars.begin(), game.stars.end(), missed));
    game.stars.erase(std::remove_if(game.stars.begin(), game.stars.end(),
                                    [&](const Star& star) { return caught(star) || missed(star); }),
                     game.stars.end());
    if (game.lives <= 0)
        game = newGame(random); // and waits to be started again
}

// The line under the field: the score, the lives and the keys, named as the
// keyboard in use labels them.
std::string statusLine(const Game& game)
{
    const std::string left = kx::Keyboard::getDescription(kx::Keyboard::Scancode::Left).toUtf8();
    const std::string right = kx::Keyboard::getDescription(kx::Keyboard::Scancode::Right).toUtf8();
    const std::string state = !game.started ? "   Space to start"
                              : game.paused ? "   (paused)"
                                            : "";
    return "Score " + std::to_string(game.score) + "   Lives " + std::to_string(game.lives) +
           "   " + left + "/" + right + " to move" + state;
}

void openWindow(kx::RenderWindow& window, bool fullscreen)
{
    const std::vector<kx::VideoMode> modes = kx::VideoMode::getFullscreenModes();
    if (fullscreen && !modes.empty())
        window.create(modes.front(), "KELMO game", kx::Style::Fullscreen);
    else
        window.create(kx::VideoMode(480, 320), "KELMO game");
    window.setFramerateLimit(60);
    window.setView(kx::View(kx::FloatRect(0.f, 0.f, fieldSize.x, fieldSize.y)));
    // Fullscreen, the pointer stays on the game's screen.
    window.setMouseCursorGrabbed(fullscreen);
    window.setJoystickThreshold(5.f);
}

} // namespace

int main(int argc, char** argv)
{
    const char* fontFile = argc > 1 ? argv[1] : "DejaVuSans.ttf";
    kx::Font font;
    kx::Texture starTexture;
    if (!font.loadFromFile(fontFile) || !starTexture.loadFromImage(starImage()))
        return 1;

    kx::RenderWindow window;
    bool fullscreen = false;
    openWindow(window, fullscreen);
    if (!window.isOpen())
        return 1;
    kx::Cursor hand;
    if (hand.loadFromSystem(kx::Cursor::Type::Hand))
        window.setMouseCursor(hand);

    std::minstd_rand random(2027);
    Game game = newGame(random);
    kx::RectangleShape paddle(kx::Vector2f(80.f, 10.f));
    paddle.setOrigin(40.f, 5.f);
    paddle.setFillColor(kx::Color(120, 200, 250));
    kx::Sprite star; // the texture comes below, once the game has one
    star.setTexture(starTexture);
    star.setOrigin(8.f, 8.f);
    kx::Text status;
    status.setFont(font);
    status.setFillColor(kx::Color(230, 230, 240));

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
                else if (event.key.code == kx::Key::F11)
                {
                    fullscreen = !fullscreen;
                    openWindow(window, fullscreen);
                    window.setMouseCursor(hand);
                }
                else if (event.key.code == kx::Key::Space)
                    game.started = true;
                else if (event.key.code == kx::Key::C && event.key.control)
                    kx::Clipboard::setString("My score in KELMO game: " +
                                             std::to_string(game.score));
                break;
            case kx::EventType::MouseMoved: // dragged with the left button
                if (kx::Mouse::isButtonPressed(kx::MouseButton::Left))
                    game.paddle.x =
                        window.mapPixelToCoords(kx::Vector2i(event.mouseMove.x, event.mouseMove.y))
                            .x;
                break;
            case kx::EventType::JoystickMoved:
                if (event.joystickMove.axis == kx::Joystick::Axis::X)
                    game.stick = event.joystickMove.position / 100.f;
                break;
            case kx::EventType::MouseButtonPressed:
            case kx::EventType::JoystickButtonPressed:
                game.started = true;
                break;
            case kx::EventType::JoystickDisconnected:
                game.stick = 0.f;
                break;
            case kx::EventType::FocusLost:
                game.paused = true;
                break;
            case kx::EventType::FocusGained:
                game.paused = false;
                break;
            default:
                break;
            }
        }
        if (!window.isOpen())
            break;
        if (game.started && !game.paused)
            advance(game, random);

        // Text at the display's scale: 14 points are 14 pixels at 96 DPI.
        status.setCharacterSize(static_cast<unsigned>(14.f * window.getContentScale() + 0.5f));
        status.setString(statusLine(game));
        status.setPosition(8.f, fieldSize.y - status.getLocalBounds().height - 4.f);

        window.clear(background);
        for (const Star& each : game.stars)
        {
            star.setPosition(each.position);
            window.draw(star);
        }
        paddle.setPosition(game.paddle);
        window.draw(paddle);
        window.draw(status);
        window.display();
    }
    return 0;
}
