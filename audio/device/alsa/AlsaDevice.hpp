#pragma once

#include "../AudioDevice.hpp"

#include <alsa/asoundlib.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kx::priv
{
/// The system's default ALSA output ("default"), fed by a thread of its own
/// one period at a time. Opened non-blocking so that no call can hang the
/// thread: a full buffer is waited for with snd_pcm_wait, and the drain at
/// stop() is bounded.
class AlsaDevice final : public AudioDevice
{
public:
    /// Opens and configures "default" near `wanted`; null with one error line
    /// when it cannot.
    static std::unique_ptr<AlsaDevice> open(const AudioFormat& wanted);

    ~AlsaDevice() override;
    AlsaDevice(const AlsaDevice&) = delete;
    AlsaDevice& operator=(const AlsaDevice&) = delete;

    AudioFormat format() const override { return format_; }
    bool start(RenderCallback render) override;
    void stop() override;
    std::uint64_t underrunCount() const override { return underruns_.load(); }

    /// The sizes ALSA granted, in frames.
    snd_pcm_uframes_t periodFrames() const { return periodFrames_; }
    snd_pcm_uframes_t bufferFrames() const { return bufferFrames_; }

private:
    struct Setup
    {
        AudioFormat format;
        bool floatSamples = true;
        snd_pcm_uframes_t periodFrames = 0;
        snd_pcm_uframes_t bufferFrames = 0;
    };

    AlsaDevice(snd_pcm_t* pcm, const Setup& setup);
    static bool configure(snd_pcm_t* pcm, const AudioFormat& wanted, Setup& setup);

    void run();
    bool handleState();
    bool recover(int error);
    bool writeAll(const float* frames, snd_pcm_uframes_t count);
    void drainBounded();

    snd_pcm_t* pcm_;
    AudioFormat format_;
    bool floatSamples_;
    snd_pcm_uframes_t periodFrames_;
    snd_pcm_uframes_t bufferFrames_;
    RenderCallback render_;
    std::vector<float> mixed_;
    std::vector<std::int16_t> converted_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> underruns_{0};
};

} // namespace kx::priv
