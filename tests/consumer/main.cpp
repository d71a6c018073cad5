#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <cstdio>

// Touches each module once: a string and a clock (system), the desktop's
// video mode (window) and a refused image file (graphics).
int main()
{
    kx::Clock clock;
    const kx::String text("consumer");
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    kx::Image image;
    const bool loaded = image.loadFromFile("no-such-picture.png");
    std::printf("consumer linked: %s, desktop %ux%u, clock at %lld us\n", text.toNarrow().c_str(),
                desktop.width, desktop.height,
                static_cast<long long>(clock.elapsed().microseconds));
    return text.size() == 8 && desktop.width > 0 && !loaded ? 0 : 1;
}
