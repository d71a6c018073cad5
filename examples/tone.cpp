// A tone the program makes itself: a stream derived from kx::SoundStream
// gives a sine wave chunk by chunk, and its pitch follows the mouse across
// the window (left an octave lower, right an octave higher). Closing the
// window or pressing Escape ends the program.
#include <kelmo/Audio.hpp>
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// An endless 440 Hz sine, made on the stream's worker thread.
class ToneStream : public kx::SoundStream
{
public:
    ToneStream() : chunk(1024) { initialize(1, rate); }
    ~ToneStream() override { stop(); }

private:
    bool onGetData(Chunk& data) override
    {
        for (std::int16_t& sample : chunk)
        {
            sample = static_cast<std::int16_t>(std::sin(phase) * 12000);
            phase = std::fmod(phase + 6.283185307 * 440.0 / rate, 6.283185307);
        }
        data.samples = chunk.data();
        data.sampleCount = chunk.size();
        return true;
    }
    void onSeek(kx::Time) override { phase = 0; }

    static constexpr unsigned rate = 44100;
    std::vector<std::int16_t> chunk;
    double phase = 0;
};
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(480, 320, 32), "KELMO tone");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);
    ToneStream tone;
    kx::CircleShape dot(12.f);
    dot.setOrigin(12.f, 12.f);
    dot.setFillColor(kx::Color(240, 200, 80, 255));

    float pitch = 1;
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
        const kx::Vector2i mouse = kx::Mouse::getPosition(window);
        const float across = std::fmin(std::fmax(static_cast<float>(mouse.x) / 480.f, 0.f), 1.f);
        pitch = std::exp2(across * 2.f - 1.f);
        tone.setPitch(pitch);
        // Started once its pitch follows the mouse.
        if (tone.getStatus() != kx::AudioSource::Status::Playing)
            tone.play();
        char title[64];
        std::snprintf(title, sizeof title, "KELMO tone - %.0f Hz", 440.f * pitch);
        window.setTitle(title);
        dot.setPosition(across * 480.f, 160.f);
        window.clear(kx::Color(24, 40, 32, 255));
        window.draw(dot);
        window.display();
    }
    std::printf("tone at %.0f Hz, %llu underruns\n", 440.f * pitch,
                static_cast<unsigned long long>(tone.getUnderrunCount()));
    return 0;
}
