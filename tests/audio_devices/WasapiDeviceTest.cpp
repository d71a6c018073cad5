// The WASAPI device alone, fed a ramp, under Wine: Wine's ALSA driver plays
// into the private ALSA configuration ctest names in ALSA_CONFIG_PATH, whose
// default device is ALSA's file plugin writing the raw samples; Wine passes
// them on unchanged, with silence after them at most.
#include "ErrCapture.hpp"
#include "Ramp.hpp"
#include "wasapi/WasapiDevice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// A mixer that stalls longer than the engine's buffer lasts: the device runs
// dry, counts it, and plays on from the next frame it was given; apart from
// the silence in between, every frame is there once, in order.
TEST(WasapiDevice, AnUnderrunInsertsSilenceOnly)
{
    std::remove(outputFile);
    auto device = kx::priv::WasapiDevice::open({44100, 2});
    ASSERT_TRUE(device);
    const kx::priv::AudioFormat format = device->format();
    const std::uint64_t frames = format.sampleRate / 2;
    audiotest::RampRenderer ramp(format.channelCount, frames);
    // A second: far longer than the 40 ms the engine holds.
    ramp.stallOnceAfter(frames / 3, std::chrono::milliseconds(1000));
    ASSERT_TRUE(device->start(ramp.callback()));
    ASSERT_TRUE(ramp.waitUntilRendered(std::chrono::seconds(60)));
    device->stop();
    EXPECT_GE(device->underrunCount(), 1u);
    const bool asFloat = device->playsFloat();
    device.reset();

    const std::vector<float> played =
        audiotest::withoutSilentFrames(readPlayed(asFloat), format.channelCount);
    EXPECT_EQ(played.size(), frames * format.channelCount);
    EXPECT_EQ(audiotest::firstDeparture(played, format.channelCount, frames), -1);
}

// Started again after stop(), the device plays the second callback's frames
// after the first's, with Wine's silence between them at most.
TEST(WasapiDevice, StartsAgainAfterStop)
{
    std::remove(outputFile);
    auto device = kx::priv::WasapiDevice::open({44100, 2});
    ASSERT_TRUE(device);
    const unsigned channels = device->format().channelCount;
    std::vector<std::uint64_t> renderedPerRun;
    for (float level : {0.25f, -0.5f})
    {
        std::atomic<std::uint64_t> frames{0};
        ASSERT_TRUE(device->start(
            [&frames, level, channels](float* out, std::size_t count)
            {
                std::fill(out, out + count * channels, level);
                frames += count;
            }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (frames.load() < 8192 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device->stop();
        renderedPerRun.push_back(frames.load());
    }
    const bool asFloat = device->playsFloat();
    device.reset();
    std::vector<float> played = readPlayed(asFloat);
    played.erase(std::remove(played.begin(), played.end(), 0.0f), played.end());
    ASSERT_EQ(played.size(), (renderedPerRun[0] + renderedPerRun[1]) * channels);
    const std::size_t firstRun = renderedPerRun[0] * channels;
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], i < firstRun ? 0.25f : -0.5f) << "sample " << i;
}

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
