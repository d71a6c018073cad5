// Threads: a worker thread makes a picture and uploads it into a texture
// while the main thread, which owns the window, shows a loading bar; the
// worker reports its progress through a value guarded by a mutex. Once the
// worker is done the main thread draws the texture. Closing the window or
// pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/System.hpp>
#include <kelmo/Window.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

namespace
{
// What the worker shares with the main thread.
struct Progress
{
    kx::Mutex mutex;
    int rowsDone = 0;
};

// On the worker: a 160 × 160 picture of rings, one row at a time, then the
// texture. Textures may be made on any thread; only one thread may use a
// given texture at a time.
std::unique_ptr<kx::Texture> makeTexture(Progress& progress)
{
    kx::Image image;
    image.create(160, 160);
    for (std::uint32_t y = 0; y < 160; ++y)
    {
        for (std::uint32_t x = 0; x < 160; ++x)
        {
            const int dx = static_cast<int>(x) - 80, dy = static_cast<int>(y) - 80;
            const auto distance =
                static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            const bool ring = distance / 12 % 2 == 0;
            image.setPixel(x, y, ring ? kx::Color(240, 180, 60) : kx::Color(60, 90, 160));
        }
        kx::Lock lock(progress.mutex);
        progress.rowsDone = static_cast<int>(y) + 1;
    }
    auto texture = std::make_unique<kx::Texture>();
    if (!texture->loadFromImage(image))
        return nullptr;
    return texture;
}
} // namespace

int main()
{
    // The window, its events and its drawing stay on the thread that made it.
    kx::RenderWindow window(kx::VideoMode(400, 260), "KELMO threads");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    Progress progress;
    std::unique_ptr<kx::Texture> texture;
    std::thread worker([&progress, &texture] { texture = makeTexture(progress); });

    kx::RectangleShape loadingBar;
    loadingBar.setPosition(40.f, 120.f);
    loadingBar.setFillColor(kx::Color(200, 200, 210));
    kx::Sprite picture; // given the texture once the worker is done
    picture.setPosition(120.f, 50.f);
    bool loaded = false;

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

        int rowsDone;
        {
            kx::Lock lock(progress.mutex);
            rowsDone = progress.rowsDone;
        }
        loadingBar.setSize(kx::Vector2f(320.f * static_cast<float>(rowsDone) / 160.f, 20.f));

        window.clear(kx::Color(40, 60, 80));
        if (loaded)
            window.draw(picture);
        else
            window.draw(loadingBar);
        window.display();

        // This program waits for the worker after its first frame, so that it
        // shows the same picture on every machine; a game would go on drawing
        // frames and look at a flag the worker sets instead.
        if (!loaded)
        {
            worker.join();
            if (!texture)
                return 1;
            picture.setTexture(*texture);
            loaded = true;
        }
    }
    if (worker.joinable())
        worker.join();
    return 0;
}
