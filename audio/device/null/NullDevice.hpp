#pragma once

#include "../AudioDevice.hpp"

#include <atomic>
#include <cstdio>
#include <string>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kx::priv
{
/// An output that plays nothing: a thread pulls frames at the format's rate,
/// paced by the steady clock, and drops them, so that sounds and streams
/// advance and end as they would with a real output. Given a path, it writes
/// the frames to that file as a 16-bit WAV instead of dropping them (how
/// programs run by tests have their output captured).
class NullDevice : public AudioDevice
{
public:
    explicit NullDevice(const AudioFormat& format, std::string recordPath = {})
        : playing(format), recordPath(std::move(recordPath))
    {
    }
    ~NullDevice() override;

    AudioFormat format() const override { return playing; }
    bool start(RenderCallback render) override;
    void stop() override;
    std::uint64_t underrunCount() const override { return 0; }

private:
    void run();
    void record(const float* frames, std::size_t count);

    AudioFormat playing;
    std::string recordPath;
    std::FILE* recording = nullptr;
    std::uint64_t recorded = 0;
    std::vector<std::int16_t> converted;
    RenderCallback callback;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
};

} // namespace kx::priv
