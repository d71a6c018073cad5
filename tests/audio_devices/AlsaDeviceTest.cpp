// The ALSA device alone, fed a ramp, through a private configuration whose
// default device is ALSA's file plugin: every frame rendered reaches the
// file, in order, bit for bit, whatever the format, rate and channels.
#include "AlsaConfig.hpp"
#include "ErrCapture.hpp"
#include "Ramp.hpp"
#include "alsa/AlsaDevice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace
{
using audiotest::FileOutput;

std::vector<float> readFloats(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The samples of a WAV file the plugin wrote, through sox (16-bit k becomes
// the float k / 32768 exactly), with its header's rate and channels.
std::vector<float> readWavThroughSox(const std::string& path, unsigned rate, unsigned channels)
{
    const std::string raw = path + ".f32";
    const std::string command = "sox -V1 '" + path + "' -t raw -e floating-point -b 32 -r " +
                                std::to_string(rate) + " -c " + std::to_string(channels) + " '" +
                                raw + "'";
    if (std::system(command.c_str()) != 0)
    {
        ADD_FAILURE() << "sox could not read the plugin's WAV file: " << command;
        return {};
    }
    return readFloats(raw);
}

struct PlayCase
{
    const char* name;
    FileOutput output;
    unsigned rate;
    unsigned channels;
    std::uint64_t frames;
};

class AlsaPlay : public ::testing::TestWithParam<PlayCase>
{
};

TEST_P(AlsaPlay, EveryRenderedFrameReachesTheFileInOrder)
{
    const PlayCase& c = GetParam();
    const std::string base = std::string("alsa-") + c.name;
    const std::string output = base + (c.output == FileOutput::RawFloat ? ".raw" : ".wav");
    std::remove(output.c_str());
    audiotest::useAlsaConfig(base + ".conf", c.output, output);

    testsupport::ErrCapture errors;
    auto device = kx::priv::AlsaDevice::open({c.rate, c.channels});
    ASSERT_TRUE(device) << errors.text();
    EXPECT_EQ(device->format().sampleRate, c.rate);
    EXPECT_EQ(device->format().channelCount, c.channels);
    EXPECT_GE(device->bufferFrames(), device->periodFrames());

    audiotest::RampRenderer ramp(c.channels, c.frames);
    ASSERT_TRUE(device->start(ramp.callback()));
    ASSERT_TRUE(ramp.waitUntilRendered(std::chrono::seconds(60)));
    device->stop();
    const std::uint64_t rendered = ramp.renderedFrames();
    device.reset(); // closing completes the file
    EXPECT_EQ(errors.text(), "");

    const std::vector<float> played = c.output == FileOutput::RawFloat
                                          ? readFloats(output)
                                          : readWavThroughSox(output, c.rate, c.channels);
    // Everything rendered was written, nothing more: stop() plays the
    // rendered frames out.
    EXPECT_EQ(played.size(), rendered * c.channels);
    EXPECT_EQ(audiotest::firstDeparture(played, c.channels, c.frames), -1);
}

// Frame counts that are no multiple of any period size, so that the ramp
// ends inside a period.
const PlayCase playCases[] = {
    {"float-stereo-44100", FileOutput::RawFloat, 44100, 2, 20011},
    {"float-mono-48000", FileOutput::RawFloat, 48000, 1, 30103},
    {"float-six-22050", FileOutput::RawFloat, 22050, 6, 9973},
    {"float-eight-96000", FileOutput::RawFloat, 96000, 8, 40009},
    {"int16-stereo-44100", FileOutput::Int16Wav, 44100, 2, 20011},
    {"int16-mono-8000", FileOutput::Int16Wav, 8000, 1, 5003},
};
INSTANTIATE_TEST_SUITE_P(Formats, AlsaPlay, ::testing::ValuesIn(playCases),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

// A device started again after stop() goes on where it stopped: the second
// callback's frames follow the first's in the file.
TEST(AlsaDevice, StartsAgainAfterStop)
{
    const std::string output = "alsa-restart.raw";
    std::remove(output.c_str());
    audiotest::useAlsaConfig("alsa-restart.conf", FileOutput::RawFloat, output);
    auto device = kx::priv::AlsaDevice::open({44100, 2});
    ASSERT_TRUE(device);
    std::vector<std::uint64_t> renderedPerRun;
    for (float level : {0.25f, -0.5f})
    {
        std::atomic<std::uint64_t> frames{0};
        ASSERT_TRUE(device->start(
            [&frames, level](float* out, std::size_t count)
            {
                std::fill(out, out + count * 2, level);
                frames += count;
            }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (frames.load() < 4096 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device->stop();
        renderedPerRun.push_back(frames.load());
    }
    device.reset();
    const std::vector<float> played = readFloats(output);
    ASSERT_EQ(played.size(), (renderedPerRun[0] + renderedPerRun[1]) * 2);
    const std::size_t firstRun = renderedPerRun[0] * 2;
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], i < firstRun ? 0.25f : -0.5f) << "sample " << i;
}

// With no default device, the system device is null and says why in one line.
TEST(AlsaDevice, NoDefaultDeviceGivesNullAndOneLine)
{
    audiotest::useAlsaConfig("alsa-none.conf", FileOutput::NoDefaultPcm, "");
    testsupport::ErrCapture errors;
    auto device = kx::priv::openSystemDevice({44100, 2});
    EXPECT_FALSE(device);
    const std::string text = errors.text();
    EXPECT_EQ(text.rfind("Failed to open the ALSA output device \"default\": ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

} // namespace
