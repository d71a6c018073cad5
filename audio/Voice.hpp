#pragma once

#include "StreamRing.hpp"

#include <kelmo/audio/AudioSource.hpp>
#include <kelmo/audio/Vector3.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kx::priv
{
class Mixer;

/// What the application sets and the mixer reads: guarded by the mixer's
/// lock, copied by the mixer at the start of each block.
struct VoiceControl
{
    AudioSource::Status status = AudioSource::Status::Stopped;
    float volume = 1;
    float pitch = 1;
    Vector3f position;
    bool relative = false;
    float minDistance = 1;
    float attenuation = 1;
    bool loop = false;
    unsigned channelCount = 0;
    unsigned sampleRate = 0;
    // A buffer's samples (null for a stream) and the next frame to mix.
    const std::int16_t* samples = nullptr;
    std::uint64_t frameCount = 0;
    std::uint64_t frame = 0;
    std::uint32_t fraction = 0;
    /// Raised by every change of position or status the application makes,
    /// so that the mixer does not write back progress from before it.
    std::uint64_t version = 0;
};

/// One source as the mixer sees it. A buffer voice plays control.samples; a
/// stream voice plays its ring.
class Voice
{
public:
    Voice();
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    Mixer& mixer() const { return *owner; }

    /// Guarded by the mixer's lock.
    VoiceControl control;

    // Streams only: the ring (replaced only while the voice is stopped), the
    // position of the next frame to mix and the underruns, written by the
    // mixer; the mixer-only state of the interpolation.
    std::unique_ptr<StreamRing> ring;
    std::atomic<std::uint64_t> streamPosition{0};
    std::atomic<std::uint64_t> underruns{0};
    std::uint32_t streamFraction = 0;
    bool delivered = false;
    bool starving = false;

private:
    std::shared_ptr<Mixer> owner;
};

} // namespace kx::priv
