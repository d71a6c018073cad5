#pragma once

#include "../AudioDevice.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kx::priv
{
/// An output that plays nothing: a thread pulls frames at the format's rate,
/// paced by the steady clock, and drops them, so that sounds and streams
/// advance and end as they would with a real output.
class NullDevice : public AudioDevice
{
public:
    explicit NullDevice(const AudioFormat& format) : playing(format) {}
    ~NullDevice() override;

    AudioFormat format() const override { return playing; }
    bool start(RenderCallback render) override;
    void stop() override;
    std::uint64_t underrunCount() const override { return 0; }

private:
    void run();

    AudioFormat playing;
    RenderCallback callback;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
};

} // namespace kx::priv
