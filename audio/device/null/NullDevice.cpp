#include "NullDevice.hpp"

#include <algorithm>
#include <chrono>

namespace kx::priv
{
namespace
{
constexpr auto period = std::chrono::milliseconds(10);
}

NullDevice::~NullDevice()
{
    stop();
}

bool NullDevice::start(RenderCallback render)
{
    stop();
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
        const std::lock_guard<std::mutex> guard(mutex);
        quit = true;
    }
    wake.notify_all();
    thread.join();
    callback = nullptr;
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
            rendered = due - most;
            frames = most;
        }
        guard.unlock();
        if (frames > 0)
            callback(scratch.data(), frames);
        rendered += frames;
        guard.lock();
    }
}

} // namespace kx::priv
