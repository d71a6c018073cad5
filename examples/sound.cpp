// A sound effect over looping music: the music is streamed from a file (made
// here on first run, so that the example needs no file of its own), Space
// plays the effect, the bar and the title show where the music is. Closing
// the window or pressing Escape ends the program.
#include <kelmo/Audio.hpp>
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace
{
// All the sound is computed here from sines at this one sample rate. The music goes through a
// file, which must exist before kx::Music opens it, while the effect stays in a buffer in memory.
// The main loop then only starts the effect on a key press and reads the music's offset for the
// bar and title.
constexpr unsigned rate = 44100;

// A few seconds of a plucked arpeggio, stereo.
bool writeMusic(const char* path)
{
    const float notes[] = {220.f, 277.18f, 329.63f, 440.f, 329.63f, 277.18f};
    // A quarter of a second, 11025 frames, so six notes played four times last 6 seconds.
    const unsigned noteFrames = rate / 4;
    std::vector<std::int16_t> samples;
    for (int repeat = 0; repeat < 4; ++repeat)
        for (float note : notes)
            for (unsigned i = 0; i < noteFrames; ++i)
            {
                // Time restarts at 0 with each note, so each is plucked afresh and has decayed to
                // about 0.37 of its strength when the next begins.
                const float t = static_cast<float>(i) / rate;
                const float value = std::sin(6.2831853f * note * t) * std::exp(-4.f * t) * 0.4f;
                samples.push_back(static_cast<std::int16_t>(value * 32767));
                samples.push_back(static_cast<std::int16_t>(value * 0.8f * 32767));
            }
    kx::SoundBuffer music;
    return music.loadFromSamples(samples.data(), samples.size(), 2, rate) && music.saveToFile(path);
}

// A short falling chirp, mono.
bool makeEffect(kx::SoundBuffer& effect)
{
    std::vector<std::int16_t> samples(rate / 5);
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        // The phase is summed step by step because the frequency changes, falling from 1200 Hz to
        // 600 Hz over the 0.2 seconds. Multiplying the current frequency by t instead would make
        // the pitch fall twice as fast, to 0 Hz.
        phase += 6.283185307 * (1200.0 - 3000.0 * t) / rate;
        samples[i] = static_cast<std::int16_t>(std::sin(phase) * (1.0 - t * 5.0) * 16000);
    }
    return effect.loadFromSamples(samples.data(), samples.size(), 1, rate);
}
} // namespace

int main()
{
    const char* musicPath = "example-music.wav";
    // An existing file is used as it is, so a change to writeMusic is heard only after the old
    // file is deleted.
    if (!std::ifstream(musicPath) && !writeMusic(musicPath))
        return 1;
    kx::Music music;
    if (!music.openFromFile(musicPath))
        return 1;
    kx::SoundBuffer effectBuffer;
    if (!makeEffect(effectBuffer))
        return 1;
    kx::Sound effect(effectBuffer);
    music.setLoop(true);
    music.play();

    kx::RenderWindow window(kx::VideoMode(480, 320, 32), "KELMO sound");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);
    kx::RectangleShape track(kx::Vector2f(400.f, 24.f));
    track.setPosition(40.f, 148.f);
    track.setFillColor(kx::Color(60, 60, 90, 255));
    kx::RectangleShape bar(kx::Vector2f(0.f, 24.f));
    bar.setPosition(40.f, 148.f);
    bar.setFillColor(kx::Color(240, 200, 80, 255));

    unsigned effects = 0;
    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (event.type == kx::EventType::Closed ||
                (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Escape))
                window.close();
            else if (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Space)
            {
                // Stopping first lets a press during the chirp start it over from its beginning.
                effect.stop();
                effect.play();
                ++effects;
            }
        }
        if (!window.isOpen())
            break;
        const float position = music.getPlayingOffset().toSeconds();
        // The played share of the track's 400 pixels: 1.5 s into 6 s of music gives 100.
        bar.setSize(kx::Vector2f(400.f * position / music.getDuration().toSeconds(), 24.f));
        char title[64];
        std::snprintf(title, sizeof title, "KELMO sound - music at %.2f s", position);
        window.setTitle(title);
        window.clear(kx::Color(20, 20, 40, 255));
        window.draw(track);
        window.draw(bar);
        window.display();
    }
    std::printf("music at %.2f s, %u effects played\n", music.getPlayingOffset().toSeconds(),
                effects);
    return 0;
}
