#pragma once

#include "../AudioDevice.hpp"

#include <vector>

namespace kx::priv
{
/// An output with no thread and no clock: frames are rendered when a test
/// asks for them, so that what the mixer gives can be compared exactly.
class CaptureDevice : public AudioDevice
{
public:
    explicit CaptureDevice(const AudioFormat& format) : playing(format) {}

    AudioFormat format() const override { return playing; }
    bool start(RenderCallback render) override;
    void stop() override;
    std::uint64_t underrunCount() const override { return 0; }

    /// Renders `frames` frames on the calling thread (silence while stopped).
    std::vector<float> render(std::size_t frames);

private:
    AudioFormat playing;
    RenderCallback callback;
};

} // namespace kx::priv
