/*
 * Pulls frames from the render callback on a thread paced by the steady clock, and either drops
 * them or writes them to a WAV file. start() opens the file with an empty header, run() renders
 * what is due and passes it to record(), and stop() ends the thread before it rewrites the header
 * with the final length. The mutex guards only the quit flag: callback and file are set before the
 * thread starts and cleared after it is joined.
 */
#include "NullDevice.hpp"

#include "../../ErrLine.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kx::priv
{
namespace
{
constexpr auto period = std::chrono::milliseconds(10);

// Lowest byte first, as WAV requires, whatever the host's byte order: 44100 (0xAC44) in 4 bytes
// goes out as 44 AC 00 00.
void put(std::FILE* file, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

/// A plain 16-bit PCM header for `frames` frames.
void writeWavHeader(std::FILE* file, const AudioFormat& format, std::uint64_t frames)
{
    const std::uint32_t block = format.channelCount * 2;
    // Capped so that the RIFF size, 36 bytes more, still fits in 32 bits.
    const auto data =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(frames * block, 0xFFFFFF00u));
    std::fputs("RIFF", file);
    put(file, 36 + data, 4);
    std::fputs("WAVEfmt ", file);
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, format.channelCount, 2);
    put(file, format.sampleRate, 4);
    put(file, format.sampleRate * block, 4);
    put(file, block, 2);
    put(file, 16, 2);
    std::fputs("data", file);
    put(file, data, 4);
}
} // namespace

NullDevice::~NullDevice()
{
    stop();
}

bool NullDevice::start(RenderCallback render)
{
    stop();
    if (!recordPath.empty())
    {
        recording = std::fopen(recordPath.c_str(), "wb");
        if (!recording)
        {
            ErrLine() << "Failed to open \"" << recordPath << "\" to record the audio output";
            return false;
        }
        recorded = 0;
        writeWavHeader(recording, playing, 0);
        converted.resize(static_cast<std::size_t>(playing.sampleRate) * playing.channelCount);
    }
    callback = std::move(render);
    quit = false;
    thread = std::thread([this] { run(); });
    return true;
}

void NullDevice::stop()
{
    if (!thread.joinable())
        return;
    {
        // Set under the lock so that the wake cannot slip between run()'s test of quit and its
        // wait.
        const std::lock_guard<std::mutex> guard(mutex);
        quit = true;
    }
    wake.notify_all();
    thread.join();
    callback = nullptr;
    if (recording)
    {
        std::fseek(recording, 0, SEEK_SET);
        writeWavHeader(recording, playing, recorded);
        std::fclose(recording);
        recording = nullptr;
    }
}

void NullDevice::record(const float* frames, std::size_t count)
{
    const std::size_t samples = count * playing.channelCount;
    for (std::size_t i = 0; i < samples; ++i)
    {
        // Full scale needs the second limit: 1.0 scales to 32768, one more than 16 bits hold, and
        // becomes 32767, while -1.0 gives exactly -32768.
        const float scaled = std::nearbyint(std::clamp(frames[i], -1.0f, 1.0f) * 32768.0f);
        converted[i] = static_cast<std::int16_t>(std::min(scaled, 32767.0f));
    }
    std::fwrite(converted.data(), sizeof(std::int16_t), samples, recording);
    recorded += count;
}

void NullDevice::run()
{
    using Clock = std::chrono::steady_clock;
    // Frames owed are counted from the start, so that the pace does not drift
    // with the waits' lateness; a long stall is not caught up (at most a
    // second is rendered at once).
    const std::size_t most = playing.sampleRate;
    std::vector<float> scratch(most * playing.channelCount);
    const Clock::time_point begin = Clock::now();
    std::uint64_t rendered = 0;
    std::unique_lock<std::mutex> guard(mutex);
    while (!quit)
    {
        wake.wait_for(guard, period, [this] { return quit; });
        if (quit)
            break;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
        const std::uint64_t due =
            static_cast<std::uint64_t>(elapsed.count()) * playing.sampleRate / 1000000;
        std::size_t frames = static_cast<std::size_t>(due - rendered);
        if (frames > most)
        {
            // Skips the excess: at 44100 Hz with nothing rendered for 3 s, 132300 frames are due,
            // rendered moves to 88200 and the 44100 rendered now bring it level.
            rendered = due - most;
            frames = most;
        }
        // Unlocked while rendering so that stop() can set quit without waiting for the callback.
        guard.unlock();
        if (frames > 0)
        {
            callback(scratch.data(), frames);
            if (recording)
                record(scratch.data(), frames);
        }
        rendered += frames;
        guard.lock();
    }
}

} // namespace kx::priv
