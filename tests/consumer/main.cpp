#include <kelmo/Audio.hpp>
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <cstdint>
#include <cstdio>

// Touches each module once: a string, a clock and the error stream (system),
// the desktop's video mode (window), a refused image file and the library's
// colour constants (graphics), a buffer made from samples and the listener's
// volume (audio). The constants and the stream are data of the
// modules, which a program reaches through a DLL's imports too.
int main()
{
    kx::Clock clock;
    const kx::String text("consumer");
    const kx::VideoMode desktop = kx::VideoMode::getDesktopMode();
    kx::Image image;
    const bool loaded = image.loadFromFile("no-such-picture.png");
    kx::err() << "consumer: the refused picture above is expected" << std::endl;
    const std::int16_t samples[4] = {0, 1000, 0, -1000};
    kx::SoundBuffer buffer;
    const bool sound = buffer.loadFromSamples(samples, 4, 2, 8000) &&
                       buffer.getDuration().microseconds == 250 &&
                       kx::Listener::getGlobalVolume() == 1.0f;
    const bool constants =
        kx::Color::Red.r == 255 && kx::Color::Red.g == 0 && kx::Time::zero.microseconds == 0;
    std::printf("consumer linked: %s, desktop %ux%u, clock at %lld us\n", text.toNarrow().c_str(),
                desktop.width, desktop.height,
                static_cast<long long>(clock.elapsed().microseconds));
    return text.size() == 8 && desktop.width > 0 && !loaded && constants && sound ? 0 : 1;
}
