// The WASAPI device alone, fed a ramp, under Wine: Wine's ALSA driver plays
// into the private ALSA configuration ctest names in ALSA_CONFIG_PATH, whose
// default device is ALSA's file plugin writing the raw samples; Wine passes
// them on unchanged, with silence after them at most.
#include "ErrCapture.hpp"
#include "Ramp.hpp"
#include "wasapi/WasapiDevice.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
const char* const outputFile = "wasapi-out.raw"; // where the test's configuration writes

std::vector<float> readPlayed(bool asFloat)
{
    std::ifstream file(outputFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::vector<float> samples;
    if (asFloat)
    {
        samples.resize(bytes.size() / 4);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
        return samples;
    }
    std::vector<std::int16_t> integers(bytes.size() / 2);
    std::memcpy(integers.data(), bytes.data(), integers.size() * 2);
    for (std::int16_t value : integers)
        samples.push_back(static_cast<float>(value) / 32768.0f);
    return samples;
}

// One run: a ramp of `seconds` through the device, stopped once rendered.
struct RunCase
{
    const char* name;
    double seconds;
};

class WasapiPlay : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(WasapiPlay, EveryRenderedFrameReachesAlsaInOrder)
{
    std::remove(outputFile);
    testsupport::ErrCapture errors;
    auto device = kx::priv::WasapiDevice::open({44100, 2});
    ASSERT_TRUE(device) << errors.text();
    const kx::priv::AudioFormat format = device->format();
    ASSERT_GT(format.sampleRate, 0u);
    ASSERT_GT(format.channelCount, 0u);
    const auto frames = static_cast<std::uint64_t>(format.sampleRate * GetParam().seconds) + 17;

    audiotest::RampRenderer ramp(format.channelCount, frames);
    ASSERT_TRUE(device->start(ramp.callback()));
    ASSERT_TRUE(ramp.waitUntilRendered(std::chrono::seconds(60)));
    device->stop();
    const std::uint64_t rendered = ramp.renderedFrames();
    const bool asFloat = device->playsFloat();
    device.reset(); // the client is stopped and released: ALSA's file is complete
    EXPECT_EQ(errors.text(), "");

    const std::vector<float> played = readPlayed(asFloat);
    // Everything rendered, then Wine's silence at most.
    EXPECT_GE(played.size(), rendered * format.channelCount);
    EXPECT_EQ(audiotest::firstDeparture(played, format.channelCount, frames), -1)
        << format.sampleRate << " Hz, " << format.channelCount << " channels, "
        << (asFloat ? "float" : "16-bit") << ", " << played.size() << " samples played";
}

const RunCase runCases[] = {
    {"tenth_of_a_second", 0.1},
    {"one_second", 1.0},
};
INSTANTIATE_TEST_SUITE_P(Runs, WasapiPlay, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Run with a configuration that has no default ALSA device: no endpoint, so
// the system device is null with its line.
TEST(WasapiNoDevice, GivesNullAndOneLine)
{
    testsupport::ErrCapture errors;
    auto device = kx::priv::openSystemDevice({44100, 2});
    EXPECT_FALSE(device);
    const std::string text = errors.text();
    EXPECT_EQ(text.rfind("Failed to open the WASAPI output device (", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

} // namespace
