// A known signal for the device tests: sample n of a ramp is
// ((n * 7 + 1) mod 65536 - 32768) / 32768, exact in float and in 16 bits, so
// that the output can be compared bit for bit whichever of the two the
// device plays, and never 0 (1 / 32768 in its place), so that silence the
// device inserts can be told from it. Sample n is channel n mod channels of
// frame n / channels.
#pragma once

#include "AudioDevice.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace audiotest
{

inline float rampSample(std::uint64_t n)
{
    const long k = static_cast<long>((n * 7 + 1) % 65536) - 32768;
    return static_cast<float>(k != 0 ? k : 1) / 32768.0f;
}

// Renders `frames` frames of the ramp, then silence; once the ramp is out it
// holds each later call back a little, so that a device that never blocks
// (ALSA's null device) does not write silence as fast as it can.
class RampRenderer
{
public:
    RampRenderer(unsigned channels, std::uint64_t frames) : channels(channels), total(frames) {}

    // Holds the first call after `frames` frames back for `duration`, as a
    // stalled mixer would, so that the device runs dry.
    void stallOnceAfter(std::uint64_t frames, std::chrono::milliseconds duration)
    {
        stallAt = frames;
        stallFor = duration;
    }

    kx::priv::RenderCallback callback()
    {
        return [this](float* out, std::size_t frames) { render(out, frames); };
    }

    // Waits until the whole ramp has been rendered; false after `limit`.
    bool waitUntilRendered(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, limit, [this] { return rendered >= total; });
    }

    std::uint64_t renderedFrames() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return rendered;
    }

private:
    void render(float* out, std::size_t frames)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (rendered >= total)
            done.wait_for(lock, std::chrono::milliseconds(2));
        if (rendered >= stallAt)
        {
            stallAt = ~std::uint64_t{0};
            std::this_thread::sleep_for(stallFor);
        }
        for (std::size_t i = 0; i < frames * channels; ++i)
        {
            const std::uint64_t sample = rendered * channels + i;
            out[i] = sample < total * channels ? rampSample(sample) : 0.0f;
        }
        rendered += frames;
        if (rendered >= total)
            done.notify_all();
    }

    const unsigned channels;
    const std::uint64_t total;
    mutable std::mutex mutex;
    std::condition_variable done;
    std::uint64_t rendered = 0;
    std::uint64_t stallAt = ~std::uint64_t{0};
    std::chrono::milliseconds stallFor{0};
};

// The samples without the frames that are silent in every channel.
inline std::vector<float> withoutSilentFrames(const std::vector<float>& samples, unsigned channels)
{
    std::vector<float> kept;
    for (std::size_t frame = 0; frame + channels <= samples.size(); frame += channels)
    {
        bool silent = true;
        for (unsigned c = 0; c < channels; ++c)
            silent = silent && samples[frame + c] == 0.0f;
        if (!silent)
            kept.insert(kept.end(), samples.begin() + frame, samples.begin() + frame + channels);
    }
    return kept;
}

// Where `played` (float samples) departs from `frames` frames of the ramp
// followed by silence only: the index of the first wrong sample, or -1.
inline long long firstDeparture(const std::vector<float>& played, unsigned channels,
                                std::uint64_t frames)
{
    const std::uint64_t rampSamples = frames * channels;
    if (played.size() < rampSamples)
        return static_cast<long long>(played.size());
    for (std::size_t i = 0; i < played.size(); ++i)
    {
        const float expected = i < rampSamples ? rampSample(i) : 0.0f;
        if (played[i] != expected)
            return static_cast<long long>(i);
    }
    return -1;
}

} // namespace audiotest
