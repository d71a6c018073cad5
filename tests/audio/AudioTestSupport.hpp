// The mixer on a capture device, so that tests render frames on demand and
// compare them exactly, and a wait for a condition with a generous deadline.
#pragma once

#include "Mixer.hpp"
#include "device/capture/CaptureDevice.hpp"

#include <kelmo/audio/Listener.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace audiotest
{

inline float asFloat(std::int16_t sample)
{
    return static_cast<float>(sample) * (1.0f / 32768.0f);
}

// True once `condition` holds; false after ten seconds.
template <typename Condition> bool waitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class CaptureMixer
{
public:
    explicit CaptureMixer(unsigned rate = 8000, unsigned channels = 2)
    {
        auto device =
            std::make_unique<kx::priv::CaptureDevice>(kx::priv::AudioFormat{rate, channels});
        capture = device.get();
        mixer = kx::priv::Mixer::get(std::move(device));
        kx::Listener::setGlobalVolume(1);
        kx::Listener::setPosition({});
    }

    std::vector<float> render(std::size_t frames) { return capture->render(frames); }

private:
    std::shared_ptr<kx::priv::Mixer> mixer;
    kx::priv::CaptureDevice* capture = nullptr;
};

} // namespace audiotest
