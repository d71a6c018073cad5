// The ALSA device through the tests' own output (KelmoTestPcm.c), which
// behaves as real devices do where the file plugin does not: it takes only
// the format, rate and channels it is told, plays at its rate and loses what
// is still in its buffer unless drained, takes part of a write, runs dry.
#include "AlsaConfig.hpp"
#include "ErrCapture.hpp"
#include "Ramp.hpp"
#include "alsa/AlsaDevice.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// The samples the output played, as floats (16-bit k as k / 32768).
std::vector<float> playedSamples(const std::string& path, bool floatSamples)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::vector<float> samples;
    if (floatSamples)
    {
        samples.resize(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
    std::vector<std::int16_t> integers(bytes.size() / sizeof(std::int16_t));
    std::memcpy(integers.data(), bytes.data(), integers.size() * sizeof(std::int16_t));
    for (std::int16_t value : integers)
        samples.push_back(static_cast<float>(value) / 32768.0f);
    return samples;
}

struct OutputCase
{
    const char* name;
    const char* options; // the output's configuration lines
    bool floatSamples;   // what the output takes
    unsigned rate;       // what it takes (asked for: 44100 Hz, stereo)
    unsigned channels;
    std::uint64_t underruns;
};

class AlsaTestOutput : public ::testing::TestWithParam<OutputCase>
{
};

// Every frame rendered reaches the output, in order, in the format it took;
// the device says what it took; the frames still in its buffer at stop are
// played out, the underruns it had are counted.
TEST_P(AlsaTestOutput, PlaysEveryRenderedFrameInWhatTheOutputTakes)
{
    const OutputCase& c = GetParam();
    const std::string output = std::string("alsa-test-pcm-") + c.name + ".raw";
    std::remove(output.c_str());
    audiotest::useTestPcm(std::string("alsa-test-pcm-") + c.name + ".conf",
                          std::string("file \"") + output + "\"\n" + c.options);

    testsupport::ErrCapture errors;
    auto device = kx::priv::AlsaDevice::open({44100, 2});
    ASSERT_TRUE(device) << errors.text();
    EXPECT_EQ(device->format().sampleRate, c.rate);
    EXPECT_EQ(device->format().channelCount, c.channels);

    // A few buffers' worth, no multiple of a period.
    const std::uint64_t frames = 2011;
    audiotest::RampRenderer ramp(c.channels, frames);
    ASSERT_TRUE(device->start(ramp.callback()));
    ASSERT_TRUE(ramp.waitUntilRendered(std::chrono::seconds(30)));
    device->stop();
    const std::uint64_t rendered = ramp.renderedFrames();
    EXPECT_EQ(device->underrunCount(), c.underruns);
    device.reset();
    EXPECT_EQ(errors.text(), "");

    const std::vector<float> played = playedSamples(output, c.floatSamples);
    EXPECT_EQ(played.size(), rendered * c.channels);
    EXPECT_EQ(audiotest::firstDeparture(played, c.channels, frames), -1);
}

const OutputCase outputCases[] = {
    {"int16-mono-22050", "format \"S16_LE\" rate 22050 channels 1", false, 22050, 1, 0},
    {"float-six-16000", "format \"FLOAT_LE\" rate 16000 channels 6", true, 16000, 6, 0},
    {"int16-part", "format \"S16_LE\" rate 22050 channels 2 part 37", false, 22050, 2, 0},
    {"float-part", "format \"FLOAT_LE\" rate 22050 channels 2 part 37", true, 22050, 2, 0},
    // Stopped long before its buffer (seconds) is full: the output has not
    // started yet when the device stops.
    {"not-started", "format \"S16_LE\" rate 22050 channels 1 buffer_min_bytes 352800", false, 22050,
     1, 0},
    {"dry-in-state", "format \"S16_LE\" rate 22050 channels 1 xrun \"state\" xrun_after 1000",
     false, 22050, 1, 1},
    {"dry-at-position", "format \"S16_LE\" rate 22050 channels 1 xrun \"pointer\" xrun_after 1000",
     false, 22050, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Outputs, AlsaTestOutput, ::testing::ValuesIn(outputCases),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

// A device stopped once (its output drained, no longer prepared) starts
// again: the second run's frames follow the first's.
TEST(AlsaTestOutputRestart, StartsAgainAfterADrainedStop)
{
    const std::string output = "alsa-test-pcm-restart.raw";
    std::remove(output.c_str());
    audiotest::useTestPcm("alsa-test-pcm-restart.conf",
                          "file \"" + output + "\"\nformat \"FLOAT_LE\" rate 22050 channels 1");
    testsupport::ErrCapture errors;
    auto device = kx::priv::AlsaDevice::open({22050, 1});
    ASSERT_TRUE(device) << errors.text();
    std::vector<std::uint64_t> renderedPerRun;
    for (float level : {0.25f, -0.5f})
    {
        std::atomic<std::uint64_t> frames{0};
        ASSERT_TRUE(device->start(
            [&frames, level](float* out, std::size_t count)
            {
                std::fill(out, out + count, level);
                frames += count;
            }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (frames.load() < 1500 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device->stop();
        ASSERT_GE(frames.load(), 1500u) << errors.text();
        renderedPerRun.push_back(frames.load());
    }
    device.reset();
    EXPECT_EQ(errors.text(), "");
    const std::vector<float> played = playedSamples(output, true);
    ASSERT_EQ(played.size(), renderedPerRun[0] + renderedPerRun[1]);
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], i < renderedPerRun[0] ? 0.25f : -0.5f) << "sample " << i;
}

} // namespace
